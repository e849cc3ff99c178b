#include "PlatformOptions.h"

#include <charconv>

namespace hamfall::services {

namespace {

std::optional<int> Seconds(const std::string& text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || at != end || text.empty() || value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

std::optional<PlatformOptions> PlatformOptions::Extract(std::vector<std::string>& args, std::string& error) {
    PlatformOptions options;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        const bool ours = flag == "--platform-ttl" || flag == "--platform-poll-interval" || flag == "--platform-state";
        if (!ours) {
            rest.push_back(flag);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (flag == "--platform-state") {
            if (value.empty()) {
                error = "--platform-state needs a file name";
                return std::nullopt;
            }
            options.stateFile = value;
            continue;
        }
        const int high = flag == "--platform-ttl" ? 86400 : 3600;
        auto n = Seconds(value, 1, high);
        if (!n) {
            error = flag + " takes seconds from 1 to " + std::to_string(high) + ", not \"" + value + "\"";
            return std::nullopt;
        }
        (flag == "--platform-ttl" ? options.tokenTtlSeconds : options.pollIntervalSeconds) = *n;
    }
    args = std::move(rest);
    return options;
}

std::string PlatformOptions::Usage() {
    return "the reward platform (its page: GET /platform):\n"
           "  --platform-ttl S            seconds a connection waits for its confirmation (default 600)\n"
           "  --platform-poll-interval S  seconds the game waits between token polls (default 2)\n"
           "  --platform-state FILE       its players, links and achievements\n"
           "                              (default $XDG_STATE_HOME/hamfall-services/platform.json)\n";
}

}  // namespace hamfall::services
