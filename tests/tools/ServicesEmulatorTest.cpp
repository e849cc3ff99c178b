// The services emulator, run as the real program and queried over loopback.

#include "support/ServicesEmulator.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;
using hamfall::testing::ServicesEmulator;

// Defined before dataDir, which is built from it: globals of one source file are initialised from
// top to bottom.
const fs::path sourceDir = HAMFALL_SOURCE_DIR;
const fs::path dataDir = sourceDir / "tools/hamfall-services/data";

// Exceptions are switched off in the parse, so a missing or malformed file gives a discarded value
// instead of throwing here.
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// The temporary stream is closed at the end of the statement, so the text is on disk before an
// emulator is started on the folder.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

/// The game's settings, which the emulator expects by default.
struct GameSettings {
    // A member missing from the settings file becomes an empty string. A file that is missing or
    // is no JSON object makes value() throw, which fails the test that asked for the settings.
    std::string version, key, secret;
    GameSettings() {
        const auto s = ReadJson(sourceDir / "content/services.json");
        version = s.value("version", "");
        key = s.value("androidKey", "");
        secret = s.value("androidSecret", "");
    }
    // The order is version, key, secret: version 1 with key k and secret s gives
    // /api/mediation/1/k/s. Tests that replace the key or the secret build the same form by hand.
    std::string MediationPath() const { return "/api/mediation/" + version + "/" + key + "/" + secret; }
};

/// A data folder holding copies of the emulator's own files with some replaced.
fs::path DataFolder(const std::map<std::string, std::string>& replaced) {
    // The copies are made first and the replacements written over them. The other order would
    // fail, because fs::copy refuses a target that already exists. A name that the emulator's own
    // folder lacks is simply added.
    const fs::path dir = hamfall::testing::MakeTestFolder("services-data");
    for (const auto& entry : fs::directory_iterator(dataDir)) fs::copy(entry.path(), dir / entry.path().filename());
    for (const auto& [name, text] : replaced) Write(dir / name, text);
    return dir;
}

bool ParsesAsJson(const std::string& body) { return !nlohmann::json::parse(body, nullptr, false).is_discarded(); }

/// GET `path`: its status, or 0 when no answer came.
int StatusOf(const ServicesEmulator& emulator, const std::string& path) {
    // A refused connection or a timeout gives a result that tests false, and it must not be
    // dereferenced. The 0 cannot be mistaken for an HTTP status, so callers can compare it
    // directly.
    auto result = emulator.Client().Get(path.c_str());
    return result ? result->status : 0;
}

/// `request` written as it stands to the emulator's port: the whole answer, headers and body.
std::string RawExchange(const ServicesEmulator& emulator, const std::string& request) {
    // A plain socket sends the request byte for byte, which allows requests that an HTTP client
    // would complete with headers of its own.
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(emulator.Port()));
    // Stays empty when the connection fails or the request is not sent in full, so a check on the
    // status line then fails as well.
    std::string answer;
    if (::connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::send(sock, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        // Reads until the other side closes or an error occurs. The request should therefore carry
        // "Connection: close", or the loop waits for as long as the server keeps the connection
        // open.
        for (ssize_t n; (n = ::recv(sock, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<size_t>(n));
    }
    ::close(sock);
    return answer;
}

// Gives 0 for a missing answer, as StatusOf does. The body is sent as it stands, so malformed JSON
// can be posted too.
int PostControl(const ServicesEmulator& emulator, const std::string& path, const std::string& body) {
    auto result = emulator.Client().Post(path.c_str(), body, "application/json");
    return result ? result->status : 0;
}

// --- starting

TEST(ServicesEmulatorStart, FirstLineNamesTheLoopbackPortItReallyListensOn) {
    // Port 0 lets the system choose, so the real port can be learned only from what the emulator
    // prints. The status query then proves that something answers there.
    ServicesEmulator any({"--port", "0"});
    ASSERT_TRUE(any.Listening()) << any.Output();
    EXPECT_EQ(StatusOf(any, "/control"), 200);

    // A port asked for by number: take a free one from the system, then hand it over.
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The address still has port 0 here, so bind picks a free port and getsockname reads back
    // which one it was.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
    const int wanted = ntohs(addr.sin_port);
    ::close(sock);
    // The probing socket has to be closed before this start, or the emulator would find its port
    // taken. It never listened or connected, so closing it frees the port at once.
    ServicesEmulator fixed({"--port", std::to_string(wanted)});
    EXPECT_EQ(fixed.FirstLine(), "listening on http://127.0.0.1:" + std::to_string(wanted)) << fixed.Output();
    EXPECT_EQ(StatusOf(fixed, "/control"), 200);

    // A busy port is an error, never a port shared with the first emulator.
    ServicesEmulator second({"--port", std::to_string(wanted)});
    // Exit code 1 stands for a start that failed although the command line was well formed. The
    // first emulator is still running at this point and holds the port.
    EXPECT_EQ(second.WaitExit(), 1);
    EXPECT_NE(second.Output().find("cannot listen on 127.0.0.1:" + std::to_string(wanted)), std::string::npos)
        << second.Output();
}

TEST(ServicesEmulatorStart, RefusesBadCommandLinesSettingsAndDataWithALineNamingThem) {
    // One folder without files serves two cases: as the data folder it lacks mediation.json, and
    // as the place of the settings it lacks services.json. Both messages must name the full path.
    const fs::path empty = hamfall::testing::MakeTestFolder("services-empty");
    // Exit code 2 is for a command line that is refused as such: a host, a number, a switch or an
    // option name. Exit code 1 is for values that are well formed but unusable, such as an empty
    // secret or a data file that does not parse.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string said;
    } cases[] = {
        {{"--host", "0.0.0.0"}, 2, "--host 0.0.0.0 refused"},
        {{"--host", "192.168.1.20"}, 2, "refused"},
        {{"--host", "::"}, 2, "refused"},
        {{"--host", "localhost"}, 2, "refused"},
        {{"--port", "70000"}, 2, "--port"},
        {{"--port", "12ab"}, 2, "--port"},
        {{"--port"}, 2, "--port needs a value"},
        {{"--mediation-status", "42"}, 2, "--mediation-status"},
        {{"--broken-body", "nowhere"}, 2, "--broken-body"},
        {{"--broken-body", "mediation=sideways"}, 2, "--broken-body"},
        {{"--delay-ms", "-5"}, 2, "--delay-ms"},
        {{"--frobnicate", "1"}, 2, "unknown option --frobnicate"},
        {{"--secret", ""}, 1, "must not be empty"},
        {{"--key", ""}, 1, "must not be empty"},
        {{"--data", empty.string()}, 1, (empty / "mediation.json").string()},
        {{"--settings", (empty / "services.json").string()}, 1, (empty / "services.json").string()},
        {{"--data", DataFolder({{"mediation.json", "{\"version\": "}}).string()}, 1, "mediation.json: not valid JSON"},
        {{"--data", DataFolder({{"remote_config.json", "[1, 2]"}}).string()}, 1, "remote_config.json: not a JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // The case's arguments go behind the common ones. The case with a bare --port depends on
        // this, since its option must be the last word to be left without a value.
        std::vector<std::string> args{"--port", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ServicesEmulator emulator(args);
        // The exit is awaited before the output is searched, so the message has been written by
        // the time it is looked for.
        EXPECT_EQ(emulator.WaitExit(), c.exitCode);
        EXPECT_FALSE(emulator.Listening());
        EXPECT_NE(emulator.Output().find(c.said), std::string::npos) << emulator.Output();
    }
}

TEST(ServicesEmulatorStart, AnOddRecordIsServedAsWrittenWithAWarningPerMember) {
    // One member is removed and another gets the wrong type, which covers both kinds of warning.
    // Neither stops the start, unlike the broken files in the test above.
    auto record = ReadJson(dataDir / "mediation.json");
    record.erase("app_version");
    record["interstitial_timer"] = "soon";
    ServicesEmulator emulator({"--port", "0", "--data", DataFolder({{"mediation.json", record.dump()}}).string()});
    ASSERT_TRUE(emulator.Listening()) << emulator.Output();
    auto answer = emulator.Client().Get(GameSettings().MediationPath().c_str());
    ASSERT_TRUE(answer);
    // Both sides are compared as parsed values, so spacing and the order of members do not matter.
    // The string "soon" must come back unrepaired.
    EXPECT_EQ(nlohmann::json::parse(answer->body), record);
    const std::string out = emulator.Output();
    EXPECT_NE(out.find("mediation.json: \"app_version\" is missing"), std::string::npos) << out;
    EXPECT_NE(out.find("mediation.json: \"interstitial_timer\" is not an integer"), std::string::npos) << out;

    // The emulator's own files hold no such surprise.
    ServicesEmulator plain({"--port", "0"});
    ASSERT_TRUE(plain.Listening());
    // Stopped first, so that the search for warnings covers the output of the whole run.
    EXPECT_EQ(plain.Stop(), 0);
    EXPECT_EQ(plain.Output().find("warning"), std::string::npos) << plain.Output();
}

// --- the mediation configuration

TEST(ServicesEmulatorMediation, TheGamesUrlGetsTheWholeRecordWithAdmobForBothKinds) {
    ServicesEmulator emulator({"--port", "0"});
    ASSERT_TRUE(emulator.Listening()) << emulator.Output();
    auto answer = emulator.Client().Get(GameSettings().MediationPath().c_str());
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
    // Parsing without exceptions turns a bad body into a value that is no object, and the
    // assertion below then prints the body.
    const auto record = nlohmann::json::parse(answer->body, nullptr, false);
    ASSERT_TRUE(record.is_object()) << answer->body;

    // The members expected inside each network's object, all of them strings. The admob entry is
    // used again further down for the form of its ids.
    const std::map<std::string, std::vector<std::string>> nested = {
        {"chartboost", {"app_id", "app_signature"}},
        {"applovin", {"app_bundle_id_or_package_name", "sdk_key"}},
        {"admob", {"interstitial_ad_unit_id", "rewarded_video_ad_unit_id", "smart_banner"}},
        {"vungle", {"app_id", "interstitial_placement_id", "rewarded_placement_id"}},
        {"adcolony", {"app_id", "interstitial_video_zone_id", "rewarded_video_zone_id"}},
    };
    EXPECT_TRUE(record["version"].is_string());
    for (const auto& [network, members] : nested) {
        for (const auto& m : members) EXPECT_TRUE(record[network][m].is_string()) << network << "." << m;
    }
    EXPECT_TRUE(record["interstitial_timer"].is_number_integer());
    // A zero or negative timer would pass the integer check above, so the sign is tested
    // separately.
    EXPECT_GT(record["interstitial_timer"].get<int>(), 0);
    EXPECT_TRUE(record["app_version"].is_number_integer());
    for (const char* kind : {"interstitial", "rewarded"}) {
        // Asserted before the search, which walks the member as a list. The position of admob in
        // the list does not matter, nor do the other networks in it.
        ASSERT_TRUE(record[kind].is_array()) << kind;
        EXPECT_NE(std::find(record[kind].begin(), record[kind].end(), "admob"), record[kind].end()) << kind;
    }
    // AdMob's form, with a publisher of zeros that no real account has.
    const std::regex adUnit(R"(ca-app-pub-0{16}/[0-9]{10})");
    // The match covers the whole string: the prefix, sixteen zeros, a slash and ten digits. All
    // three admob members must have this form, smart_banner included, although its name does not
    // say that it is an ad unit.
    for (const auto& m : nested.at("admob")) {
        EXPECT_TRUE(std::regex_match(record["admob"][m].get<std::string>(), adUnit)) << record["admob"][m];
    }
}

TEST(ServicesEmulatorMediation, AnyOtherVersionKeySecretOrFormIsNotFound) {
    const GameSettings s;
    ServicesEmulator emulator({"--port", "0"});
    ASSERT_TRUE(emulator.Listening()) << emulator.Output();
    const std::string base = "/api/mediation/";
    // Each path misses the right one in its own way: a wrong, longer, shorter, empty or swapped
    // part, a part too many or too few, or another prefix. The third path relies on the settings
    // version not being 2; with version 2 it would be the right path and answer 200.
    const std::vector<std::string> paths = {
        base + s.version + "/" + s.key + "/wrong-secret",
        base + s.version + "/wrong-key/" + s.secret,
        base + "2/" + s.key + "/" + s.secret,
        base + s.version + "/" + s.key + "/" + s.secret + "x",
        base + s.version + "/" + s.key + "/" + s.secret.substr(0, s.secret.size() - 1),
        base + s.version + "/" + s.key.substr(0, 3) + "/" + s.secret,
        base + s.version + "/" + s.secret + "/" + s.key,
        base + s.version + "/" + s.key + "/",
        base + s.version + "/" + s.key,
        base + s.version + "//" + s.secret,
        base + s.version + "/" + s.key + "/" + s.secret + "/",
        base + s.version + "/" + s.key + "/" + s.secret + "/more",
        "/api/mediation/" + s.key + "/" + s.secret,
        "/api/Mediation/" + s.version + "/" + s.key + "/" + s.secret,
        "/mediation/" + s.version + "/" + s.key + "/" + s.secret,
    };
    for (const auto& path : paths) EXPECT_EQ(StatusOf(emulator, path), 404) << path;
    // The right path with the wrong method. Which refusal comes back is left open; it just must
    // not be the record.
    auto posted = emulator.Client().Post(s.MediationPath().c_str(), "{}", "application/json");
    ASSERT_TRUE(posted);
    EXPECT_NE(posted->status, 200);
    // Asked last, to show that the right path still works and that the refusals above were due to
    // the paths and not to a dead emulator.
    EXPECT_EQ(StatusOf(emulator, s.MediationPath()), 200);
}

TEST(ServicesEmulatorMediation, KeyAndSecretFromFlagsOrTheEnvironmentReplaceTheSettingsFiles) {
    const GameSettings s;
    // The cases are flags alone, environment alone, and a flag against the environment, where the
    // flag wins. The last one names no key, so it also shows that key and secret are looked up
    // separately: the key still comes from the settings file.
    const struct {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        std::string key, secret;
    } cases[] = {
        {{"--key", "k-flag", "--secret", "s-flag"}, {}, "k-flag", "s-flag"},
        {{}, {{"HAMFALL_SERVICES_KEY", "k-env"}, {"HAMFALL_SERVICES_SECRET", "s-env"}}, "k-env", "s-env"},
        {{"--secret", "s-flag"}, {{"HAMFALL_SERVICES_SECRET", "s-env"}}, s.key, "s-flag"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " " + c.secret);
        std::vector<std::string> args{"--port", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ServicesEmulator emulator(args, c.env);
        ASSERT_TRUE(emulator.Listening()) << emulator.Output();
        EXPECT_EQ(StatusOf(emulator, "/api/mediation/" + s.version + "/" + c.key + "/" + c.secret), 200);
        // The settings file's pair must stop working. A replacement that was merely accepted
        // beside it would pass the check above and fail here.
        EXPECT_EQ(StatusOf(emulator, s.MediationPath()), 404);
    }
}

// --- the remote tuning values

TEST(ServicesEmulatorConfig, AnswersTheDataFilesIntegersForTheSettingsVersionOnly) {
    const GameSettings s;
    // Read from the same file that the emulator serves, so changing a tuning value in the data
    // needs no change here.
    const auto expected = ReadJson(dataDir / "remote_config.json");
    ServicesEmulator emulator({"--port", "0"});
    ASSERT_TRUE(emulator.Listening()) << emulator.Output();
    auto answer = emulator.Client().Get(("/api/config/" + s.version).c_str());
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    const auto values = nlohmann::json::parse(answer->body, nullptr, false);
    EXPECT_EQ(values, expected);
    // The comparison above would also accept a data file whose values were strings or fractions,
    // so the type is checked on its own.
    for (const char* key : {"Interstitial_freq", "Video_reward", "Balloon_speed_multiply"}) {
        EXPECT_TRUE(values[key].is_number_integer()) << key;
    }
    // Another version, an empty one, none at all, and a part too many. As with the mediation
    // paths, the settings version must not be 2.
    for (const char* path : {"/api/config/2", "/api/config/", "/api/config", "/api/config/1/more"}) {
        EXPECT_EQ(StatusOf(emulator, path), 404) << path;
    }
}

TEST(ServicesEmulatorConfig, DataFlagServesAnotherFoldersFiles) {
    const GameSettings s;
    auto record = ReadJson(dataDir / "mediation.json");
    // An empty list sets this record apart from the emulator's own, which names admob for
    // interstitials. The equality below therefore proves which folder was read.
    record["interstitial"] = nlohmann::json::array();
    const std::string values = R"({"Interstitial_freq": 30, "Video_reward": 100, "Balloon_speed_multiply": 150})";
    ServicesEmulator emulator(
        {"--port", "0", "--data",
         DataFolder({{"mediation.json", record.dump()}, {"remote_config.json", values}}).string()});
    ASSERT_TRUE(emulator.Listening()) << emulator.Output();
    auto config = emulator.Client().Get(("/api/config/" + s.version).c_str());
    auto mediation = emulator.Client().Get(s.MediationPath().c_str());
    // Both answers are asserted together before either body is read.
    ASSERT_TRUE(config && mediation);
    EXPECT_EQ(nlohmann::json::parse(config->body), nlohmann::json::parse(values));
    EXPECT_EQ(nlohmann::json::parse(mediation->body), record);
}

// --- trial switches

struct Endpoints {
    // Both paths come from the settings file, so they fit an emulator that was started without key
    // or secret flags.
    std::string mediation = GameSettings().MediationPath();
    std::string config = "/api/config/" + GameSettings().version;
    // Any name other than "mediation" means the config endpoint, here and in Other, so a misspelt
    // name in a table is not noticed.
    const std::string& Of(const std::string& name) const { return name == "mediation" ? mediation : config; }
    std::string Other(const std::string& name) const { return name == "mediation" ? config : mediation; }
};

/// What a switched endpoint answers: its status, whether the body parses, and whether it is
/// the start of the good answer.
struct Seen {
    // The defaults describe a request without an answer: status 0, nothing parsed, nothing
    // matched.
    int status = 0;
    bool parses = false;
    bool startsTheGoodBody = false;
};

Seen Look(const ServicesEmulator& emulator, const std::string& path, const std::string& goodBody) {
    Seen seen;
    auto answer = emulator.Client().Get(path.c_str());
    if (!answer) return seen;
    seen.status = answer->status;
    seen.parses = ParsesAsJson(answer->body);
    // rfind from position 0 is a prefix test. An empty body is ruled out first because it is a
    // prefix of anything. With the good body {"a":1}, the cut answer {"a" does not parse but
    // passes as a start, while the text oops fails both. A whole body is a start of itself too, so
    // it takes both flags to recognise a cut one.
    seen.startsTheGoodBody = !answer->body.empty() && goodBody.rfind(answer->body, 0) == 0;
    return seen;
}

std::string GoodBody(const std::string& endpoint) {
    // The raw text is returned rather than parsed and written out again, because Look compares it
    // character by character with what was served. A file that cannot be read gives an empty
    // string, of which no answer is a start.
    std::ifstream in(dataDir / (endpoint == "mediation" ? "mediation.json" : "remote_config.json"));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The same switches from the command line and through the control endpoint.
const struct SwitchCase {
    // The name used in /control/ paths and by Endpoints, either "mediation" or "config".
    std::string endpoint;
    // --broken-body takes an endpoint and optionally the kind of damage. Without a kind the body
    // is truncated, as the fourth row shows.
    std::vector<std::string> flags;
    // The body posted to the endpoint's control path, which must have the same effect as the
    // flags.
    std::string control;
    int status;
    // True for the error statuses, whose answers still carry a JSON body, and false for both kinds
    // of broken body, which keep status 200.
    bool parses;
    // Compared with startsTheGoodBody. It separates the two broken bodies: a truncated one begins
    // like the good answer, one that is not JSON does not.
    bool truncated;
} switchCases[] = {
    {"mediation", {"--mediation-status", "500"}, R"({"status": 500})", 500, true, false},
    {"mediation", {"--mediation-status", "404"}, R"({"status": 404})", 404, true, false},
    {"config", {"--config-status", "503"}, R"({"status": 503})", 503, true, false},
    {"mediation", {"--broken-body", "mediation"}, R"({"broken_body": "truncated"})", 200, false, true},
    {"mediation", {"--broken-body", "mediation=not-json"}, R"({"broken_body": "not-json"})", 200, false, false},
    {"config", {"--broken-body", "config=truncated"}, R"({"broken_body": "truncated"})", 200, false, true},
    {"config", {"--broken-body", "config=not-json"}, R"({"broken_body": "not-json"})", 200, false, false},
};

// Checks both sides of one switch: the named endpoint shows the row's status and body, and the
// other one is looked at in the same state. Both switch tests use it, so flags and control
// requests are held to the same result.
void ExpectSwitched(const ServicesEmulator& emulator, const SwitchCase& c) {
    const Endpoints paths;
    const Seen seen = Look(emulator, paths.Of(c.endpoint), GoodBody(c.endpoint));
    EXPECT_EQ(seen.status, c.status);
    EXPECT_EQ(seen.parses, c.parses);
    EXPECT_EQ(seen.startsTheGoodBody, c.truncated);
    // The other endpoint answers as ever.
    const std::string other = c.endpoint == "mediation" ? "config" : "mediation";
    const Seen untouched = Look(emulator, paths.Other(c.endpoint), GoodBody(other));
    EXPECT_EQ(untouched.status, 200);
    EXPECT_TRUE(untouched.parses);
}

TEST(ServicesEmulatorSwitches, FlagsSwitchOneEndpointsStatusOrBody) {
    // Each row gets an emulator of its own, so no switch carries over from one row to the next.
    for (const auto& c : switchCases) {
        SCOPED_TRACE(::testing::PrintToString(c.flags));
        std::vector<std::string> args{"--port", "0"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        ServicesEmulator emulator(args);
        ASSERT_TRUE(emulator.Listening()) << emulator.Output();
        ExpectSwitched(emulator, c);
    }
}

TEST(ServicesEmulatorSwitches, ControlEndpointFlipsThemWhileRunningAndResetTurnsThemOff) {
    ServicesEmulator emulator({"--port", "0"});
    ASSERT_TRUE(emulator.Listening()) << emulator.Output();
    const Endpoints paths;
    // One emulator serves all the rows, so the reset at the end of each pass is what keeps a row
    // from inheriting the switches of the one before.
    for (const auto& c : switchCases) {
        SCOPED_TRACE(c.endpoint + " " + c.control);
        ASSERT_EQ(PostControl(emulator, "/control/" + c.endpoint, c.control), 200);
        ExpectSwitched(emulator, c);
        ASSERT_EQ(PostControl(emulator, "/control/reset", ""), 200);
        // The body and the status are checked in two requests, since a broken body comes with
        // status 200 and an error status comes with a body that parses.
        EXPECT_EQ(Look(emulator, paths.Of(c.endpoint), GoodBody(c.endpoint)).parses, true);
        EXPECT_EQ(StatusOf(emulator, paths.Of(c.endpoint)), 200);
    }

    // A change keeps the members it does not name, and the listing shows the result.
    ASSERT_EQ(PostControl(emulator, "/control/config", R"({"status": 500})"), 200);
    // Names only broken_body, so the 500 set just before has to survive.
    ASSERT_EQ(PostControl(emulator, "/control/config", R"({"broken_body": "not-json"})"), 200);
    auto listing = emulator.Client().Get("/control");
    ASSERT_TRUE(listing);
    const auto state = nlohmann::json::parse(listing->body, nullptr, false);
    // Whole objects are compared, so a member too many in the listing fails as well. The delay was
    // not touched and reads 0.
    EXPECT_EQ(state["config"], (nlohmann::json{{"status", 500}, {"delay_ms", 0}, {"broken_body", "not-json"}}));
    // Status 0 means that no status is forced, and "none" that the body is left alone. The
    // mediation side must still read so after changes to config.
    EXPECT_EQ(state["mediation"], (nlohmann::json{{"status", 0}, {"delay_ms", 0}, {"broken_body", "none"}}));
}

TEST(ServicesEmulatorSwitches, ABadControlRequestIsRefusedAndChangesNothing) {
    ServicesEmulator emulator({"--port", "0"});
    ASSERT_TRUE(emulator.Listening()) << emulator.Output();
    // The refusals cover a body that is not JSON, JSON that is no object, values out of range or
    // of the wrong type, and an unknown member. The row with "colour" also holds a good status,
    // which must not take effect: a request is applied whole or not at all.
    const struct {
        std::string path, body;
        int status;
    } cases[] = {
        {"/control/mediation", "status=500", 400},
        {"/control/mediation", "[500]", 400},
        {"/control/mediation", R"({"status": 42})", 400},
        {"/control/mediation", R"({"status": "500"})", 400},
        {"/control/mediation", R"({"delay_ms": -1})", 400},
        {"/control/mediation", R"({"delay_ms": 1e9})", 400},
        {"/control/mediation", R"({"broken_body": "sideways"})", 400},
        {"/control/mediation", R"({"status": 500, "colour": "red"})", 400},
        {"/control/nowhere", R"({"status": 500})", 404},
    };
    // The listing is taken before and after the bad requests, and its text must be the same.
    const auto before = emulator.Client().Get("/control");
    ASSERT_TRUE(before);
    for (const auto& c : cases) EXPECT_EQ(PostControl(emulator, c.path, c.body), c.status) << c.path << " " << c.body;
    // A POST that says nothing of its length (curl -X POST with no data) is refused before any
    // route; the answer says why instead of calling the page missing.
    const std::string bare =
        RawExchange(emulator, "POST /control/reset HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    // rfind at 0 ties the status to the start of the answer, so the same words further down in a
    // body would not count.
    EXPECT_EQ(bare.rfind("HTTP/1.1 400", 0), 0u) << bare;
    EXPECT_NE(bare.find("a POST needs a body"), std::string::npos) << bare;
    EXPECT_EQ(bare.find("not found"), std::string::npos) << bare;
    const auto after = emulator.Client().Get("/control");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->body, before->body);
    EXPECT_EQ(StatusOf(emulator, GameSettings().MediationPath()), 200);
}

TEST(ServicesEmulatorSwitches, DelayHoldsBackOnlyItsEndpointAndNeverTheShutdown) {
    const Endpoints paths;
    // A moderate delay, from each way of setting it: the answer comes, late and whole.
    const struct {
        // A case sets its delay either by these flags at the start or by the control body while
        // running; the part not used stays empty.
        std::vector<std::string> flags;
        std::string control;
        std::string endpoint;
    } cases[] = {
        {{"--delay-ms", "300"}, "", "mediation"},
        {{"--delay-ms", "300"}, "", "config"},
        {{"--config-delay-ms", "300"}, "", "config"},
        {{}, R"({"delay_ms": 300})", "mediation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.flags) + c.control + " " + c.endpoint);
        std::vector<std::string> args{"--port", "0"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        ServicesEmulator emulator(args);
        ASSERT_TRUE(emulator.Listening()) << emulator.Output();
        if (!c.control.empty()) {
            ASSERT_EQ(PostControl(emulator, "/control/" + c.endpoint, c.control), 200);
        }
        // The clock starts after the control request, whose own time would otherwise count towards
        // the delay. It is a steady clock, so a change of the system time cannot disturb the
        // measurement.
        const auto start = std::chrono::steady_clock::now();
        const Seen seen = Look(emulator, paths.Of(c.endpoint), GoodBody(c.endpoint));
        // There is a lower bound and no upper one, so a slow machine does not fail the test.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
        EXPECT_EQ(seen.status, 200);
        EXPECT_TRUE(seen.parses);
    }

    // A long delay on one endpoint: the other answers at once, a client with less patience
    // gives up, and the pending answer does not hold the emulator when it is told to end.
    ServicesEmulator emulator({"--port", "0", "--mediation-delay-ms", "60000"});
    ASSERT_TRUE(emulator.Listening()) << emulator.Output();
    // The patience of 20 seconds is ample for a busy machine but still far below the 60 second
    // delay, so an answer that waited for the other endpoint would not arrive in time.
    auto config = emulator.Client(20000).Get(paths.config.c_str());
    ASSERT_TRUE(config);
    EXPECT_EQ(config->status, 200);
    // Gives up after 300 ms, while the emulator still has most of the minute to wait on this
    // request.
    auto impatient = emulator.Client(300).Get(paths.mediation.c_str());
    EXPECT_FALSE(impatient);
    // The limit of 20 seconds is shorter than what is left of the delay, so the emulator passes
    // only by abandoning the pending answer.
    EXPECT_EQ(emulator.Stop(SIGTERM, 20000), 0) << emulator.Output();
}

// --- output and lifetime

TEST(ServicesEmulatorOutput, OneLinePerRequestAndTheSecretNeverShows) {
    const GameSettings s;
    // One case for each source of the secret: the settings file, a flag and the environment. The
    // secret member repeats the value so that the output can be searched for it.
    const struct {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        std::string secret;
    } cases[] = {
        {{}, {}, s.secret},
        {{"--secret", "flag-secret-93b1"}, {}, "flag-secret-93b1"},
        {{}, {{"HAMFALL_SERVICES_SECRET", "env-secret-4e07"}}, "env-secret-4e07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secret);
        std::vector<std::string> args{"--port", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ServicesEmulator emulator(args, c.env);
        ASSERT_TRUE(emulator.Listening()) << emulator.Output();
        const std::string right = "/api/mediation/" + s.version + "/" + s.key + "/" + c.secret;
        EXPECT_EQ(StatusOf(emulator, right), 200);
        // The wrong path contains the right secret with one more letter, so masking only those
        // paths that match would leak it.
        EXPECT_EQ(StatusOf(emulator, right + "x"), 404);
        EXPECT_EQ(StatusOf(emulator, "/api/config/" + s.version), 200);
        EXPECT_EQ(PostControl(emulator, "/control/config", R"({"status": 500})"), 200);
        EXPECT_EQ(StatusOf(emulator, "/api/config/" + s.version), 500);
        // Puts the secret where it does not belong, in a control path that does not exist. It must
        // be kept out of the output there too.
        EXPECT_EQ(PostControl(emulator, "/control/" + c.secret, "{}"), 404);
        // The emulator is stopped before its output is read, so the searches below also cover what
        // it prints while ending.
        ASSERT_EQ(emulator.Stop(), 0);
        const std::string out = emulator.Output();
        EXPECT_EQ(out.find(c.secret), std::string::npos) << out;
        EXPECT_EQ(out.find(s.key), std::string::npos) << "the key is kept out too\n" << out;
        const std::string masked = "GET /api/mediation/" + s.version + "/***";
        // The line break belongs to the text searched for, so the status must be the last thing on
        // its line.
        const std::vector<std::string> lines = {masked + " 200\n", masked + " 404\n",
                                                "GET /api/config/" + s.version + " 200\n", "POST /control/config 200\n",
                                                "GET /api/config/" + s.version + " 500\n"};
        for (const auto& line : lines) {
            EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
        }
    }
}

TEST(ServicesEmulatorLifetime, EndsCleanlyOnASignalOrWhenItsParentIsGone) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        ServicesEmulator emulator({"--port", "0"});
        ASSERT_TRUE(emulator.Listening()) << emulator.Output();
        EXPECT_EQ(emulator.Stop(signal), 0) << emulator.Output();
        // The text stops at "SIG" so that it fits the names of all three signals.
        EXPECT_NE(emulator.Output().find("stopping: SIG"), std::string::npos) << emulator.Output();
    }

    // A stand-in parent that only waits; the emulator watches it and ends once it is gone.
    const pid_t parent = ::fork();
    ASSERT_GE(parent, 0);
    // The child must not leave this block, or it would go on to run the rest of the tests as a
    // second copy of the program. It waits until the SIGKILL below ends it.
    if (parent == 0) {
        for (;;) ::pause();
    }
    ServicesEmulator emulator({"--port", "0", "--parent-pid", std::to_string(parent)});
    ASSERT_TRUE(emulator.Listening()) << emulator.Output();
    EXPECT_EQ(StatusOf(emulator, "/control"), 200);
    ::kill(parent, SIGKILL);
    ::waitpid(parent, nullptr, 0);
    // The waitpid above is needed: a killed child stays a zombie until it is reaped, and its
    // process id exists for that long. Once it is reaped the emulator must end by itself, with 0
    // as for a signal.
    EXPECT_EQ(emulator.WaitExit(20000), 0) << emulator.Output();
    EXPECT_NE(emulator.Output().find("parent process " + std::to_string(parent) + " is gone"), std::string::npos)
        << emulator.Output();
}

}  // namespace
