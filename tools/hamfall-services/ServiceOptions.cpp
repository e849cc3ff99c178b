#include "ServiceOptions.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

#ifndef HAMFALL_SERVICES_SOURCE_DATA
#define HAMFALL_SERVICES_SOURCE_DATA "tools/hamfall-services/data"
#endif
#ifndef HAMFALL_SERVICES_SOURCE_ROOT
#define HAMFALL_SERVICES_SOURCE_ROOT "."
#endif

namespace hamfall::services {

namespace fs = std::filesystem;

namespace {

std::optional<long long> ParseInteger(const std::string& text, long long low, long long high) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || at != end || text.empty() || value < low || value > high) return std::nullopt;
    return value;
}

std::optional<fs::path> InstalledShare() {
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return exe.parent_path().parent_path() / "share" / "hamfall";
}

}  // namespace

std::optional<ServiceOptions> ServiceOptions::Parse(int argc, char** argv, const std::vector<std::string>& endpoints,
                                                    std::string& error) {
    ServiceOptions options;
    for (const auto& e : endpoints) options.switches[e] = Switch{};
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument " + flag;
            return std::nullopt;
        }
        const std::string value = argv[++i];
        auto integer = [&](long long low, long long high) -> std::optional<long long> {
            auto n = ParseInteger(value, low, high);
            if (!n)
                error = flag + " takes an integer from " + std::to_string(low) + " to " + std::to_string(high) +
                        ", not \"" + value + "\"";
            return n;
        };
        if (flag == "--port") {
            auto n = integer(0, 65535);
            if (!n) return std::nullopt;
            options.port = static_cast<int>(*n);
        } else if (flag == "--host") {
            // Only loopback: the emulator answers keys and secrets to anyone who can reach it.
            if (value != loopback) {
                error = "--host " + value + " refused: the emulator listens on " + loopback + " only";
                return std::nullopt;
            }
        } else if (flag == "--data") {
            options.dataDir = value;
        } else if (flag == "--settings") {
            options.settingsFile = value;
        } else if (flag == "--key") {
            options.key = value;
        } else if (flag == "--secret") {
            options.secret = value;
        } else if (flag == "--parent-pid") {
            auto n = integer(1, 4194304);
            if (!n) return std::nullopt;
            options.parentPid = static_cast<int>(*n);
        } else if (flag == "--delay-ms") {
            auto n = integer(0, Switches::maxDelayMs);
            if (!n) return std::nullopt;
            for (auto& [name, s] : options.switches) s.delayMs = static_cast<int>(*n);
        } else if (flag == "--broken-body") {
            // ENDPOINT or ENDPOINT=KIND; the kind defaults to a truncated body.
            const auto eq = value.find('=');
            const std::string endpoint = value.substr(0, eq);
            const std::string kindText = eq == std::string::npos ? "truncated" : value.substr(eq + 1);
            auto kind = Switches::ParseBrokenBody(kindText);
            if (!options.switches.count(endpoint) || !kind) {
                error = "--broken-body takes ENDPOINT[=truncated|not-json|none], not \"" + value + "\"";
                return std::nullopt;
            }
            options.switches[endpoint].brokenBody = *kind;
        } else {
            bool known = false;
            for (const auto& e : endpoints) {
                if (flag == "--" + e + "-status") {
                    auto n = integer(0, 599);
                    if (!n) return std::nullopt;
                    if (!Switches::ValidStatus(static_cast<int>(*n))) {
                        error = flag + " takes 0 (off) or an HTTP status from 100 to 599, not " + value;
                        return std::nullopt;
                    }
                    options.switches[e].status = static_cast<int>(*n);
                    known = true;
                } else if (flag == "--" + e + "-delay-ms") {
                    auto n = integer(0, Switches::maxDelayMs);
                    if (!n) return std::nullopt;
                    options.switches[e].delayMs = static_cast<int>(*n);
                    known = true;
                }
            }
            if (!known) {
                error = "unknown option " + flag;
                return std::nullopt;
            }
        }
    }
    return options;
}

std::string ServiceOptions::Usage(const std::vector<std::string>& endpoints) {
    std::string names;
    for (const auto& e : endpoints) names += (names.empty() ? "" : ", ") + e;
    return "hamfall-services [options]: the game's web services on " + std::string(loopback) +
           "\n"
           "  --port N               port to listen on, 0 for any free one (default 8787)\n"
           "  --host 127.0.0.1       the only address it listens on; any other is refused\n"
           "  --data DIR             folder of mediation.json and remote_config.json\n"
           "  --settings FILE        the game's services.json (expected version, key, secret)\n"
           "  --key K, --secret S    expected key and secret over the settings file's\n"
           "                         (or $HAMFALL_SERVICES_KEY, $HAMFALL_SERVICES_SECRET)\n"
           "  --parent-pid PID       end when that process ends\n"
           "  --delay-ms N           answer every endpoint N ms late\n"
           "  --ENDPOINT-status N    answer that endpoint with status N (0: normally)\n"
           "  --ENDPOINT-delay-ms N  answer that endpoint N ms late\n"
           "  --broken-body ENDPOINT[=truncated|not-json]  break that endpoint's good answers\n"
           "endpoints: " +
           names +
           "\n"
           "at run time: GET /control, POST /control/ENDPOINT {\"status\":500,\"delay_ms\":0,"
           "\"broken_body\":\"none\"}, POST /control/reset\n";
}

fs::path ServiceOptions::DefaultDataDir() {
    if (auto share = InstalledShare(); share && fs::is_directory(*share / "services")) return *share / "services";
    return HAMFALL_SERVICES_SOURCE_DATA;
}

fs::path ServiceOptions::DefaultSettingsFile() {
    if (const char* root = std::getenv("HAMFALL_ROOT"); root && *root) return fs::path(root) / "content/services.json";
    if (auto share = InstalledShare(); share && fs::is_regular_file(*share / "content/services.json"))
        return *share / "content/services.json";
    return fs::path(HAMFALL_SERVICES_SOURCE_ROOT) / "content/services.json";
}

}  // namespace hamfall::services
