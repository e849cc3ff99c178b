// The platform client against the platform played on the loopback: the requests as they reach
// it, the link from connection to token and back after a restart, the answers that fail and
// those that are hostile, the poll's schedule on a scripted clock, and the tokens kept out of
// the log and the state dump.

#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/StateDump.h"
#include "engine/World.h"
#include "rewardlink/StamoraService.h"
#include "rewardlink/StamoraTokenStore.h"
#include "support/StamoraPlatform.h"
#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>

using namespace engine;
using hamfall::StamoraService;
using hamfall::StamoraTokenStore;
using hamfall::testing::StamoraPlatform;
using hamfall::testing::TempStore;
using namespace std::chrono_literals;
using State = StamoraService::State;
using ErrorCode = StamoraService::ErrorCode;
using Route = StamoraPlatform::Route;

namespace {

// Runs a real client against a loopback server and records what it raises. Requests travel on real
// time, while the poll's schedule follows `now`, which moves only when a test sets it. Answers are
// taken in by a frame and not on arrival, so tests choose between Answered (no frame) and Settle
// (one frame) to look at the client before or after that point.
class StamoraServiceTest : public hamfall::testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The scripted wall clock, in whole milliseconds so the server's thread may read it.
        StamoraService::clock = [this] {
            return std::chrono::steady_clock::time_point(std::chrono::milliseconds(now));
        };
        // The platform stamps requests from the same clock in seconds, so 1'000'000 ms reads as
        // 1000.0 and a try can be placed exactly on the schedule.
        platform.stamp = [this] { return now.load() / 1000.0; };
    }

    // V-7 and P-3 are the ids that the expected paths contain. Listening starts once Create has
    // returned, so events raised during creation itself would not be recorded.
    StamoraService& Make() {
        StamoraService* s = StamoraService::Create([this](StamoraService& s) {
            s.VendorID = "V-7";
            s.ProductID = "P-3";
            s.baseURL = platform.Base();
        });
        Listen(*s);
        return *s;
    }

    // Every event as one line, in the order raised.
    void Listen(StamoraService& s) {
        // Looped tests call Make again for a new client, so the subscriptions of the previous one
        // are dropped before new ones are stored.
        subs.clear();
        subs.push_back(s.OnAuthorization.Listen(
            [this](const std::string& code, const std::vector<std::uint8_t>& qr, const std::string& link) {
                // The line carries just the picture's size; the bytes go to qrSeen for tests that
                // compare the content.
                events.push_back("Authorization " + code + " " + std::to_string(qr.size()) + " " + link);
                qrSeen = qr;
            }));
        subs.push_back(s.OnAuthorized.Listen([this](const std::string& u, const std::string& n, const std::string& l) {
            events.push_back("Authorized " + u + " " + n + " " + l);
        }));
        subs.push_back(s.OnAchievements.Listen([this](const std::vector<StamoraService::Achievement>& list) {
            std::string line = "Achievements";
            // Written as uuid/rewardUuid/achievedOn, so an achievement without a date ends in a
            // slash, as in "a1/r1/".
            for (const auto& a : list) line += " " + a.uuid + "/" + a.rewardUuid + "/" + a.achievedOn;
            events.push_back(line);
        }));
        subs.push_back(
            s.OnCollectAchievements.Listen([this](bool c) { events.push_back(c ? "Collected" : "NotCollected"); }));
        subs.push_back(s.OnError.Listen(
            [this](ErrorCode e) { events.push_back(std::string("Error ") + StamoraService::ErrorName(e)); }));
    }

    // Waits on the real server: the client's outcome signal, then the callbacks, no frame.
    void Answered() {
        HttpClient& client = HttpClient::Default();
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (client.Pending() > 0 && std::chrono::steady_clock::now() < until) {
            client.WaitForOutcome(50ms);
            client.Poll();
        }
        ASSERT_EQ(client.Pending(), 0u) << "the platform did not answer in time";
    }
    // Every request answered, then one frame: what Update makes of them.
    void Settle() {
        Answered();
        World::Get().Step(1.0 / 60);
    }

    // Writes the stored link without telling a client. One that already runs keeps its state until
    // OnEnable reads the store again; one created afterwards starts Authorized.
    static void SaveLink(const std::string& token) {
        StamoraTokenStore::Save(token);
        PlayerPrefs::SetString("Stamora_Username", "runner");
        PlayerPrefs::SetString("Stamora_Nickname", "Runny");
    }

    StamoraPlatform platform;
    // Atomic because the server's thread reads it through platform.stamp while the test's thread
    // sets it.
    std::atomic<long long> now = 1'000'000;
    std::vector<std::string> events;
    std::vector<std::uint8_t> qrSeen;
    std::vector<Subscription> subs;
};

const char* const kJson = "application/vnd.stproduct.app.v1+json; charset=UTF-8";
// The path as the server sees it. The log lines are built from platform.Base() instead, because
// they hold the whole address.
const std::string kApi = std::string(StamoraPlatform::kApi) + "/game-direct";

}  // namespace

// Plays one full session and compares the five requests with a table: connection, poll, list,
// collect, and a second connection made while linked.
TEST_F(StamoraServiceTest, RequestsReachThePlatformByteForByte) {
    LogCapture log;
    StamoraService& s = Make();
    s.Authorize();
    Settle();  // the connection answer opens the poll, whose first try goes out
    Settle();
    // One after the other: two requests out together reach the platform in either order.
    s.Achievements();
    Settle();
    s.CollectAchievement("ach-1", "0f8fad5b-d9cb-469f-a165-70867728950e");
    Settle();
    // Linked now: the next connection carries the direct token.
    s.DeAuthorize();
    SaveLink(StamoraPlatform::kDirectToken);
    // DeAuthorize left the client unlinked, and saving a link does not change a running client.
    // OnEnable makes it read the store again, so that it is Authorized when the second connection
    // is asked for.
    s.OnEnable();
    ASSERT_EQ(s.CurrentState(), State::Authorized);
    s.Authorize();
    Settle();

    const auto seen = platform.Requests();
    // An ASSERT, since the loop below indexes `seen` by the table's positions.
    ASSERT_EQ(seen.size(), 5u);
    struct Expect {
        Route route;
        const char* method;
        std::string path, query, contentType, body;
        bool token;
        std::string logLine;
    };
    const std::string base = platform.Base();
    // The first two rows carry no direct token: before the link there is none, and the poll sends
    // the connection token as its plain-text body. The last row repeats the first connection, but
    // its body names the current direct token because the client is linked by then.
    const Expect expect[] = {
        {Route::Connection, "POST", kApi + "/vendors/V-7/products/P-3/qr-code", "size=600", kJson, "", false,
         "Authorize request: " + base + "/game-direct/vendors/V-7/products/P-3/qr-code?size=600"},
        {Route::Poll, "POST", kApi + "/products/P-3/token", "", "application/vnd.stproduct.app.v1+text; charset=UTF-8",
         StamoraPlatform::kConnectionToken, false, "Token request: " + base + "/game-direct/products/P-3/token"},
        {Route::Achievements, "GET", kApi + "/products/P-3/achievements", "", "", "", true,
         "Achievements request: " + base + "/game-direct/products/P-3/achievements"},
        {Route::Collect, "PUT", kApi + "/products/P-3/achievements/ach-1/collect", "", kJson, "", true, ""},
        {Route::Connection, "POST", kApi + "/vendors/V-7/products/P-3/qr-code", "size=600", kJson,
         std::string(R"({"currentDirectToken":")") + StamoraPlatform::kDirectToken + "\"}", true, ""},
    };
    for (std::size_t i = 0; i < std::size(expect); ++i) {
        const auto& e = expect[i];
        const auto& r = seen[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.route, e.route);
        EXPECT_EQ(r.method, e.method);
        EXPECT_EQ(r.path, e.path);
        EXPECT_EQ(r.query, e.query);
        EXPECT_EQ(r.accept, "application/vnd.stproduct.app.v1+json;charset=utf-8, image/png");
        EXPECT_EQ(r.contentType, e.contentType);
        EXPECT_EQ(r.hasToken, e.token);
        if (e.token) {
            EXPECT_EQ(r.token, StamoraPlatform::kDirectToken);
        }
        // The collect body holds the current time, so it cannot be compared with a fixed text; the
        // pattern after the loop checks it instead.
        if (e.route != Route::Collect) {
            EXPECT_EQ(r.body, e.body);
        }
        // An empty logLine means there is no line to look for in that row.
        if (!e.logLine.empty()) {
            EXPECT_TRUE(log.Contains(e.logLine)) << e.logLine;
        }
    }
    // The collect body: the caller's GUID, then the UTC time, compact, in that order.
    const std::regex collect(
        R"(\{"correlationId":"0f8fad5b-d9cb-469f-a165-70867728950e","collectedOn":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ"\})");
    // Index 3 is the collect request in the table above. The pattern leaves the time open but
    // fixes its form, the key order and the absence of spaces.
    EXPECT_TRUE(std::regex_match(seen[3].body, collect)) << seen[3].body;
    // The collect request writes no line of its own.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("Collect"), std::string::npos) << line.text;
}

TEST_F(StamoraServiceTest, FormatsOfTheWire) {
    EXPECT_EQ(StamoraService::UtcStamp(std::chrono::system_clock::time_point(std::chrono::seconds(1700000000))),
              "2023-11-14T22:13:20Z");
    // One second before the new year: 1704067200 would be 2024-01-01T00:00:00Z, so an error of a
    // single second or a local time zone would change the year.
    EXPECT_EQ(StamoraService::UtcStamp(std::chrono::system_clock::time_point(std::chrono::seconds(1704067199))),
              "2023-12-31T23:59:59Z");
    // The fixed 4 is the GUID's version, and the [89ab] that opens the fourth group is its
    // variant, as in random GUIDs.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    const std::string a = StamoraService::NewGuid(), b = StamoraService::NewGuid();
    EXPECT_TRUE(std::regex_match(a, guid)) << a;
    EXPECT_NE(a, b);
    // A quote inside the id must come out escaped, or the body would stop being valid JSON.
    EXPECT_EQ(StamoraService::CollectRequestJson({"g\"1", "t"}), R"({"correlationId":"g\"1","collectedOn":"t"})");
    EXPECT_EQ(StamoraService::AuthorizeRequestJson({"tok"}), R"({"currentDirectToken":"tok"})");
    // Four statuses have an error of their own. The others give None, a success such as 200 as
    // much as a failure such as 500, so None alone does not tell a caller that a request
    // succeeded.
    const std::pair<int, ErrorCode> map[] = {{404, ErrorCode::TokenOrProductIsNotRegistered},
                                             {410, ErrorCode::GameDeletedOrInactive},
                                             {412, ErrorCode::AchievementIsCollectedOrExpired},
                                             {428, ErrorCode::AchievementIsUnknown},
                                             {200, ErrorCode::None},
                                             {302, ErrorCode::None},
                                             {500, ErrorCode::None},
                                             {403, ErrorCode::None}};
    for (auto [status, code] : map) EXPECT_EQ(StamoraService::GetErrorCode(status), code) << status;
}

TEST_F(StamoraServiceTest, ALinkMadeSurvivesARestartWithoutARequest) {
    // The store is backed by a file, and Reopen reads it again, so values that lived just in
    // memory would be gone after it.
    TempStore store("stamora-link");
    ASSERT_TRUE(store.Opened());
    StamoraService& s = Make();
    EXPECT_EQ(s.CurrentState(), State::NotAuthorized);
    s.Authorize();
    Settle();
    // After the first frame the client waits for the player's confirmation: the code and picture
    // are out, but no token is held yet.
    EXPECT_EQ(s.CurrentState(), State::Authorization);
    EXPECT_EQ(std::string(qrSeen.begin(), qrSeen.end()), StamoraPlatform::QrBytes());
    // The second round answers the poll with the token and completes the link.
    Settle();
    ASSERT_EQ(events, (std::vector<std::string>{
                          std::string("Authorization UC-4242 3016 ") + StamoraPlatform::kAppLink,
                          std::string("Authorized runner Runny ") + StamoraPlatform::kAppLink,
                      }));
    EXPECT_EQ(s.CurrentState(), State::Authorized);
    EXPECT_TRUE(s.IsAuthorized());
    EXPECT_EQ(s.Username(), "runner");

    // The next launch: only what reached the disk.
    const int requests = static_cast<int>(platform.Requests().size());
    // Order matters for a believable restart: the world and its client go first, then the statics
    // that would still name that client, and then the preferences are read from disk.
    World::Reset();
    StamoraService::ResetStatics();
    ASSERT_TRUE(store.Reopen());
    EXPECT_EQ(PlayerPrefs::GetString("Stamora_Username"), "runner");
    EXPECT_EQ(PlayerPrefs::GetString("Stamora_Nickname"), "Runny");
    EXPECT_EQ(StamoraTokenStore::Load(), StamoraPlatform::kDirectToken);
    StamoraService& again = Make();
    EXPECT_EQ(again.CurrentState(), State::Authorized);
    EXPECT_EQ(again.Nickname(), "Runny");
    // Gives the new client a frame in which it could send something; the request count must stay
    // where it was before the restart.
    World::Get().Step(1.0 / 60);
    EXPECT_EQ(static_cast<int>(platform.Requests().size()), requests);

    // DeAuthorize clears the disk at once and keeps the names in memory.
    again.DeAuthorize();
    EXPECT_EQ(again.CurrentState(), State::NotAuthorized);
    EXPECT_FALSE(again.IsAuthorized());
    // The names remain readable from the running client although they are gone from the store,
    // which the reopening below shows.
    EXPECT_EQ(again.Username(), "runner");
    ASSERT_TRUE(store.Reopen());
    for (const char* key : {"Stamora_Token", "Stamora_Username", "Stamora_Nickname"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

// Checks that there is at most one pending request of a kind, and that extra calls are dropped,
// not queued. A request counts as pending from the call until a frame has taken in its answer.
TEST_F(StamoraServiceTest, ARequestOfAKindThatIsPendingDoesNothing) {
    StamoraService& s = Make();
    s.Authorize();
    s.Authorize();
    Answered();
    s.Authorize();  // finished, not yet taken in by a frame: still pending
    // Takes in the connection and sends the first poll try, so the later calls meet a pending poll
    // instead of a pending connection.
    World::Get().Step(1.0 / 60);
    EXPECT_EQ(s.CurrentState(), State::Authorization);
    // The poll is out, and a connection may not open beside it.
    platform.Set(Route::Poll, [](const httplib::Request&, httplib::Response& res) { res.status = 400; });
    s.Authorize();
    // A poll started by hand is refused as well while the first is out, so the token "other" is
    // not sent.
    s.PollAuthorization("other", 60, 5);
    Answered();
    World::Get().Step(1.0 / 60);
    // Authorize has been called four times by now, yet a single connection reached the platform.
    EXPECT_EQ(platform.Count(Route::Connection), 1);
    EXPECT_EQ(platform.Count(Route::Poll), 1);

    s.Achievements();
    s.Achievements();
    // CanCollectAchievement mirrors the rule for collects: true before the call, false from the
    // call until a frame after the answer. A caller can ask it first to avoid having a collect
    // dropped.
    EXPECT_TRUE(s.CanCollectAchievement());
    s.CollectAchievement("ach-1", StamoraService::NewGuid());
    EXPECT_FALSE(s.CanCollectAchievement());
    s.CollectAchievement("ach-2", StamoraService::NewGuid());  // dropped
    Answered();
    EXPECT_FALSE(s.CanCollectAchievement());  // answered, until a frame takes it in
    World::Get().Step(1.0 / 60);
    EXPECT_TRUE(s.CanCollectAchievement());
    EXPECT_EQ(platform.Count(Route::Achievements), 1);
    ASSERT_EQ(platform.Count(Route::Collect), 1);
    // Of the two collects it must be the first, ach-1, that went out; a later call does not
    // replace the pending one.
    for (const auto& r : platform.Requests()) {
        if (r.route == Route::Collect) {
            EXPECT_NE(r.path.find("/ach-1/"), std::string::npos);
        }
    }
    // Once taken in, each kind may go again.
    s.Achievements();
    s.CollectAchievement("ach-2", StamoraService::NewGuid());
    // The second list and the ach-2 collect are different kinds, so they may be out side by side.
    Settle();
    EXPECT_EQ(platform.Count(Route::Achievements), 2);
    EXPECT_EQ(platform.Count(Route::Collect), 2);
}

// Each case spoils one thing in an otherwise good connection answer. The outcome must be the same
// throughout: one error event, a cleared link, no poll, and a single warning that names the cause.
TEST_F(StamoraServiceTest, AFailedConnectionClearsTheLinkWithOneLineNamingWhatWasWrong) {
    // Starts from a complete answer and removes one header, so that header is the sole possible
    // reason for the failure.
    const auto without = [](const char* header) {
        return [header](const httplib::Request&, httplib::Response& res) {
            StamoraPlatform::Connected(res);
            res.headers.erase(header);
        };
    };
    // Takes the two times as text, which lets cases send values that are not numbers.
    const auto timing = [](std::string ttl, std::string interval) {
        return [ttl, interval](const httplib::Request&, httplib::Response& res) {
            StamoraPlatform::Connected(res, ttl, interval);
        };
    };
    const std::string url = platform.Base() + "/game-direct/vendors/V-7/products/P-3/qr-code?size=600";
    struct Case {
        const char* name;
        StamoraPlatform::Answer answer;
        std::string line;
    };
    // The number cases split into two messages. "120s", "2.5" and 99999999999 (above the int limit
    // of 2147483647) are reported as not whole numbers, whereas -5 and -1 parse and are then
    // refused as negative.
    const Case cases[] = {
        {"no user code", without("X-ST-CONN-USER-CODE"),
         "Stamora: the connection answer is unusable: no X-ST-CONN-USER-CODE header"},
        {"no app link", without("X-ST-CONN-APP-LINK"),
         "Stamora: the connection answer is unusable: no X-ST-CONN-APP-LINK header"},
        {"no connection token", without("X-ST-CONN-TOKEN"),
         "Stamora: the connection answer is unusable: no X-ST-CONN-TOKEN header"},
        {"no TTL", without("X-ST-CONN-TOKEN-TTL"),
         "Stamora: the connection answer is unusable: no X-ST-CONN-TOKEN-TTL header"},
        {"no interval", without("X-ST-CONN-POLL-INTERVAL"),
         "Stamora: the connection answer is unusable: no X-ST-CONN-POLL-INTERVAL header"},
        {"a TTL with a unit", timing("120s", "5"),
         "Stamora: the connection answer is unusable: X-ST-CONN-TOKEN-TTL is not a whole number: \"120s\""},
        {"a fractional interval", timing("120", "2.5"),
         "Stamora: the connection answer is unusable: X-ST-CONN-POLL-INTERVAL is not a whole number: \"2.5\""},
        {"a TTL past int", timing("99999999999", "5"),
         "Stamora: the connection answer is unusable: X-ST-CONN-TOKEN-TTL is not a whole number: \"99999999999\""},
        {"a negative interval", timing("120", "-5"),
         "Stamora: the connection answer is unusable: X-ST-CONN-POLL-INTERVAL is negative: -5"},
        {"a negative TTL", timing("-1", "5"),
         "Stamora: the connection answer is unusable: X-ST-CONN-TOKEN-TTL is negative: -1"},
        {"an empty connection token",
         [](const httplib::Request&, httplib::Response& res) {
             StamoraPlatform::Connected(res);
             // set_header adds a header beside those already there, so the valid token has to be
             // erased before the empty one is set.
             res.headers.erase("X-ST-CONN-TOKEN");
             res.set_header("X-ST-CONN-TOKEN", "");
         },
         "Stamora: the connection answer is unusable: X-ST-CONN-TOKEN is empty"},
        {"a refusal", [](const httplib::Request&, httplib::Response& res) { res.status = 403; }, url + ": 403"},
        // The direct token must not follow a redirect to another host: the 3xx is the answer.
        {"a redirect",
         [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(platform.Url("/elsewhere"), 307); },
         url + ": 307"},
        {"a QR image over 2 MB",
         [](const httplib::Request&, httplib::Response& res) {
             StamoraPlatform::Connected(res);
             // 2097153 bytes, one more than the limit, so this also pins where the limit lies.
             res.set_content(std::string(2 * 1024 * 1024 + 1, 'q'), "image/png");
         },
         "Stamora: the connection request failed: the answer went over 2097152 bytes and was cut off"},
        {"a body that never ends",
         [](const httplib::Request&, httplib::Response& res) {
             StamoraPlatform::Connected(res);
             // The ready-made body is emptied so that the server takes the content from the
             // provider below.
             res.body.clear();
             // Sends 64 KB pieces for as long as the client accepts them. 32 pieces make exactly
             // 2097152 bytes, so the 33rd goes over the limit; once the client has hung up, write
             // reports failure and the stream ends.
             res.set_chunked_content_provider("image/png", [](std::size_t, httplib::DataSink& sink) {
                 static const std::string chunk(64 * 1024, 'q');
                 return sink.write(chunk.data(), chunk.size());
             });
         },
         "Stamora: the connection request failed: the answer went over 2097152 bytes and was cut off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        StamoraService::ResetStatics();
        PlayerPrefs::DeleteAll();
        events.clear();
        platform.Set(Route::Connection, c.answer);
        StamoraService& s = Make();
        // Saved after Make on purpose. A client that found the link at creation would be
        // Authorized, and a connection answer is not taken in while in that state.
        SaveLink("old-token");  // a link still on disk while the connection is asked for
        LogCapture log;
        s.Authorize();
        Settle();
        EXPECT_EQ(events, std::vector<std::string>{"Error TokenOrProductIsNotRegistered"});
        EXPECT_EQ(s.CurrentState(), State::NotAuthorized);
        EXPECT_EQ(StamoraTokenStore::Load(), "");
        EXPECT_FALSE(PlayerPrefs::HasKey("Stamora_Username"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.line)) << c.line;
        // Counts lines that begin with the client's prefix or with the address. Lines such as
        // "Authorize request: " begin otherwise and are left out, so a failure reported twice
        // would show up here.
        int stamoraLines = 0;
        for (const auto& l : log.Lines()) stamoraLines += l.text.starts_with("Stamora:") || l.text.starts_with(url);
        EXPECT_EQ(stamoraLines, 1);
    }
    // Checked over the whole table: no unusable answer opened a poll, and the redirect was not
    // followed.
    EXPECT_EQ(platform.Count(Route::Poll), 0);
    EXPECT_EQ(platform.ElsewhereHits(), 0);
}

TEST_F(StamoraServiceTest, AHangingPlatformEndsInTheTimeOutAndQuittingDoesNotWaitForIt) {
    hamfall::testing::SilentServer silent;
    // Short enough for the test to see the time-out happen; the setting is static and therefore
    // applies to the client created next.
    StamoraService::totalTimeout = 300ms;
    StamoraService* s = StamoraService::Create([&](StamoraService& s) { s.baseURL = silent.Url("/api"); });
    Listen(*s);
    LogCapture log;
    s->Authorize();
    Settle();
    EXPECT_EQ(events, std::vector<std::string>{"Error TokenOrProductIsNotRegistered"});
    bool timedOut = false;
    // Compares just the start of the line, because the rest of the message can differ from run to
    // run.
    for (const auto& l : log.Lines())
        timedOut |= l.text.starts_with("Stamora: the connection request failed: Timeout was reached");
    EXPECT_TRUE(timedOut);

    // A poll try that hangs holds up neither a frame nor quitting.
    StamoraService::totalTimeout = 60s;
    s->PollAuthorization("conn", 600, 5);
    // Ten frames pass while the try hangs, and it must still be pending after them, so frames
    // neither wait for it nor give it up.
    for (int i = 0; i < 10; ++i) World::Get().Step(1.0 / 60);
    EXPECT_EQ(HttpClient::Default().Pending(), 1u);
    const auto start = std::chrono::steady_clock::now();
    HttpClient::ShutdownDefault();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

// A try may still go out at the very second the TTL ends, but not later. With TTL 12 and interval
// 5 the tries are at 0, 5 and 10; the next would be at 15, so the poll ends at 13, the first whole
// second past the TTL.
TEST_F(StamoraServiceTest, ThePollTriesOnItsIntervalAndNeverAfterTheTTL) {
    struct Case {
        const char* ttl;
        const char* interval;
        std::vector<double> tries;  // seconds after the connection answer
        double endsBy;
        std::vector<std::string> lines;
    };
    // Values outside the allowed ranges are moved to the nearest end, with a warning. Interval 0
    // becomes 1, giving tries at 0, 1, 2 and 3 for TTL 3; interval 600 becomes 60, which leaves
    // the one try at 0 for TTL 2.
    Case cases[] = {
        {"12", "5", {0, 5, 10}, 13, {}},
        {"3", "0", {0, 1, 2, 3}, 4, {"Stamora: X-ST-CONN-POLL-INTERVAL 0 is outside 1..60; 1 is used"}},
        // A wait past the TTL is not sat out: no try could follow it.
        {"2", "600", {0}, 3, {"Stamora: X-ST-CONN-POLL-INTERVAL 600 is outside 1..60; 60 is used"}},
        {"0", "1", {0, 1}, 2, {"Stamora: X-ST-CONN-TOKEN-TTL 0 is outside 1..1800; 1 is used"}},
        {"86400", "60", {}, 1801, {"Stamora: X-ST-CONN-TOKEN-TTL 86400 is outside 1..1800; 1800 is used"}},
    };
    // Fills in the long case: TTL 86400 is cut to 1800, so with one try a minute there are 31,
    // from 0 to 1800 inclusive. This is why `cases` is not const.
    for (int t = 0; t <= 1800; t += 60) cases[4].tries.push_back(t);
    // For the poll, 404 means that the player has not confirmed yet, so the client goes on trying;
    // for the other requests the same status is an error.
    platform.Set(Route::Poll, [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("TTL ") + c.ttl + " interval " + c.interval);
        World::Reset();
        StamoraService::ResetStatics();
        // Set again after ResetStatics, so that this client's schedule follows `now` as well.
        StamoraService::clock = [this] {
            return std::chrono::steady_clock::time_point(std::chrono::milliseconds(now));
        };
        events.clear();
        const std::string ttl = c.ttl, interval = c.interval;
        platform.Set(Route::Connection, [ttl, interval](const httplib::Request&, httplib::Response& res) {
            StamoraPlatform::Connected(res, ttl, interval);
        });
        // The platform keeps its requests from case to case, so the tries made so far are counted
        // here and cut off the front of the list later.
        const int before = platform.Count(Route::Poll);
        StamoraService& s = Make();
        LogCapture log;
        s.Authorize();
        Answered();
        // The connection has been answered but not yet taken in. That happens in the loop's first
        // frame at this same time, so second 0 is when the poll begins.
        const long long start = now;
        // One frame a second on the scripted clock, each try answered before the next second.
        double endedAt = -1;
        // The bound of 2000 lies past the longest case, which ends at 1801. A poll that did not
        // end would leave endedAt at -1 and fail the comparison.
        for (int second = 0; second <= 2000 && endedAt < 0; ++second) {
            now = start + second * 1000LL;
            World::Get().Step(1.0 / 60);
            // Each try is finished before the clock moves on; a try still out would hold back the
            // next one and shift the schedule.
            Answered();
            if (s.CurrentState() == State::NotAuthorized) endedAt = second;
        }
        std::vector<double> tries;
        // Request times are absolute seconds, so the start is subtracted: with a start at 1000.0,
        // a try stamped 1005.0 becomes 5.
        for (const auto& r : platform.Requests())
            if (r.route == Route::Poll) tries.push_back(r.at - start / 1000.0);
        tries.erase(tries.begin(), tries.begin() + before);
        EXPECT_EQ(tries, c.tries);
        EXPECT_EQ(endedAt, c.endsBy);
        EXPECT_EQ(events.back(), "Error TokenOrProductIsNotRegistered");
        for (const auto& line : c.lines) EXPECT_TRUE(log.Contains(LogLevel::Warning, line)) << line;
    }
}

TEST_F(StamoraServiceTest, ATokenAnswerThatIsNoTokenEndsThePollAsAFailure) {
    struct Case {
        const char* name;
        StamoraPlatform::Answer answer;
        std::string line;
    };
    // Builds a poll answer with the given text. No status is set, so the answer counts as a
    // success and its content alone decides the outcome.
    const auto body = [](std::string text) {
        return [text](const httplib::Request&, httplib::Response& res) { res.set_content(text, "application/json"); };
    };
    // A bad name is as fatal as a bad token: the entry with an object for the username has a
    // usable token and still makes no link. The last entry is valid JSON behind 20000 spaces, so
    // its size, above 16384 bytes, is what fails it.
    const Case cases[] = {
        {"a number for the token", body(R"({"token":5,"username":"u","nickname":"n"})"),
         "Stamora: the token answer is unusable: \"token\" is not a text"},
        {"no token", body(R"({"username":"u","nickname":"n"})"),
         "Stamora: the token answer is unusable: no text \"token\""},
        {"an empty token", body(R"({"token":"","username":"u"})"),
         "Stamora: the token answer is unusable: \"token\" is empty"},
        {"an object for a name", body(R"({"token":"t","username":{"a":1}})"),
         "Stamora: the token answer is unusable: \"username\" is not a text"},
        {"an array", body(R"(["t"])"), "Stamora: the token answer is unusable: the body is not a JSON object"},
        {"no JSON", body("<html>"), "Stamora: the token answer is unusable: the body is not JSON"},
        {"a body over 16 KB", body(std::string(20000, ' ') + "{}"),
         "Stamora: the token request failed: the answer went over 16384 bytes and was cut off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        StamoraService::ResetStatics();
        events.clear();
        platform.Set(Route::Poll, c.answer);
        StamoraService& s = Make();
        LogCapture log;
        s.Authorize();
        // The first round raises Authorization, which is events[0]; the second takes in the
        // spoiled token answer and raises the error.
        Settle();
        Settle();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1], "Error TokenOrProductIsNotRegistered");
        EXPECT_EQ(s.CurrentState(), State::NotAuthorized);
        EXPECT_FALSE(s.IsAuthorized());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.line)) << c.line;
    }
    // Failures are not retried: one try each.
    EXPECT_EQ(platform.Count(Route::Poll), static_cast<int>(std::size(cases)));
}

// An answer has one of three endings: the list, possibly without its bad entries; an error event;
// or just a log line, for statuses outside the error map.
TEST_F(StamoraServiceTest, AchievementAnswersEndInTheListOrTheMappedError) {
    const std::string url = platform.Base() + "/game-direct/products/P-3/achievements";
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::vector<std::string> events;
        std::vector<std::string> lines;
    };
    // In the case with bad entries, seven are sent and those at positions 1 to 5 are skipped, each
    // with a line giving its position. Entries 0 and 6 stay, since a date that is absent or null
    // becomes an empty text, while a date of the wrong type, as in entry 5, costs the entry.
    const Case cases[] = {
        {"an empty list", 200, "[]", {"Achievements"}, {}},
        {"two",
         200,
         R"([{"uuid":"a1","rewardUuid":"r1","achievedOn":"2026-01-02"},{"uuid":"a2","rewardUuid":"r2","achievedOn":"x"}])",
         {"Achievements a1/r1/2026-01-02 a2/r2/x"},
         {}},
        // Bad entries cost only themselves.
        {"some bad entries",
         200,
         R"([{"uuid":"a1","rewardUuid":"r1"},7,{"uuid":"a3"},{"uuid":3,"rewardUuid":"r"},{"uuid":"","rewardUuid":"r"},)"
         R"({"uuid":"a6","rewardUuid":"r6","achievedOn":1},{"uuid":"a7","rewardUuid":"r7","achievedOn":null}])",
         {"Achievements a1/r1/ a7/r7/"},
         {"Stamora: achievement 1 of the list is skipped: not a JSON object",
          "Stamora: achievement 2 of the list is skipped: no text \"rewardUuid\"",
          "Stamora: achievement 3 of the list is skipped: \"uuid\" is not a text",
          "Stamora: achievement 4 of the list is skipped: \"uuid\" is empty",
          "Stamora: achievement 5 of the list is skipped: \"achievedOn\" is not a text"}},
        {"an object",
         200,
         R"({"achievements":[]})",
         {"Error UnknownError"},
         {"Stamora: the achievements answer is unusable: the body is not a JSON array"}},
        {"no JSON",
         200,
         "[{",
         {"Error UnknownError"},
         {"Stamora: the achievements answer is unusable: the body is not JSON"}},
        {"a list over 256 KB",
         200,
         "[" + std::string(300 * 1024, ' ') + "]",
         {"Error UnknownError"},
         {"Stamora: the achievements request failed: the answer went over 262144 bytes and was cut off"}},
        {"404", 404, "", {"Error TokenOrProductIsNotRegistered"}, {url + ": 404"}},
        {"410", 410, "", {"Error GameDeletedOrInactive"}, {url + ": 410"}},
        {"412", 412, "", {"Error AchievementIsCollectedOrExpired"}, {url + ": 412"}},
        {"428", 428, "", {"Error AchievementIsUnknown"}, {url + ": 428"}},
        // Outside the error map: consumed, nothing raised.
        {"500", 500, "oops", {}, {url + ": 500"}},
        {"a redirect", 302, "", {}, {url + ": 302"}},
    };
    // Saved before Make, so the client starts linked. The same client then serves the whole table,
    // and an answer not taken in would block the requests of the cases after it.
    SaveLink("tok");
    StamoraService& s = Make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Copied so that the handler, which runs on the server's thread, holds its own values
        // instead of references into the loop.
        const int status = c.status;
        const std::string text = c.body;
        platform.Set(Route::Achievements, [this, status, text](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            // Gives the 302 a real target on the platform; the hit counter at the end shows
            // whether the client went there.
            if (status == 302) res.set_header("Location", platform.Url("/elsewhere"));
            res.set_content(text, "application/json");
        });
        LogCapture log;
        s.Achievements();
        Settle();
        EXPECT_EQ(events, c.events);
        for (const auto& line : c.lines) EXPECT_TRUE(log.Contains(LogLevel::Warning, line)) << line;
        EXPECT_EQ(s.CurrentState(), State::Authorized);  // the manager decides what an error does to the link
    }
    // Every answer was taken in: each case sent its own request.
    EXPECT_EQ(platform.Count(Route::Achievements), static_cast<int>(std::size(cases)));
    EXPECT_EQ(platform.ElsewhereHits(), 0);
}

// Unlike the list request, a collect reports statuses outside the error map too: 500 and 302 raise
// the collect event with false, so the listener learns that the attempt is over.
TEST_F(StamoraServiceTest, CollectAnswersEndInTheEventOrTheMappedError) {
    struct Case {
        int status;
        const char* event;
        // Zero leaves the answer without a body. The one case that sets it sends 17 * 1024 = 17408
        // bytes, above the limit of 16384, and so turns a 200 into an error.
        std::size_t bodyBytes = 0;
    };
    const Case cases[] = {
        {200, "Collected"},
        // The body is not read, but a huge one is still cut off: an exception, UnknownError.
        {200, "Error UnknownError", 17 * 1024},
        {500, "NotCollected"},
        {302, "NotCollected"},
        {412, "Error AchievementIsCollectedOrExpired"},
        {404, "Error TokenOrProductIsNotRegistered"},
        {410, "Error GameDeletedOrInactive"},
        {428, "Error AchievementIsUnknown"},
    };
    SaveLink("tok");
    StamoraService& s = Make();
    // The slash in the id "a/1" is expected as %2F; left as it is, it would split the id into two
    // path segments and address something else.
    const std::string url = platform.Base() + "/game-direct/products/P-3/achievements/a%2F1/collect";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        events.clear();
        const int status = c.status;
        const std::size_t bytes = c.bodyBytes;
        platform.Set(Route::Collect, [this, status, bytes](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            if (status == 302) res.set_header("Location", platform.Url("/elsewhere"));
            if (bytes) res.set_content(std::string(bytes, '{'), "application/json");
        });
        LogCapture log;
        // An id from outside stays one path segment.
        s.CollectAchievement("a/1", StamoraService::NewGuid());
        Settle();
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        // A 200 writes no line with the address, not even when its body is cut off; that case has
        // a message of its own, checked below.
        if (status != 200) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, url + ": " + std::to_string(status)));
        }
        if (bytes) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                     "Stamora: the collect request failed: the answer went over 16384 bytes and was "
                                     "cut off"));
        }
    }
    // No connection at all: an exception, UnknownError.
    events.clear();
    // Nothing listens at this address, so the request fails without a status and ends in
    // UnknownError instead of a mapped error.
    s.baseURL = hamfall::testing::ClosedPortUrl("/api");
    s.CollectAchievement("a1", StamoraService::NewGuid());
    Settle();
    EXPECT_EQ(events, std::vector<std::string>{"Error UnknownError"});
    EXPECT_EQ(platform.ElsewhereHits(), 0);
}

// Three requests of different kinds are out at once. They may be answered in any order, but one
// frame takes them in as connection, list, collect, and the events must come in that order.
TEST_F(StamoraServiceTest, WhatFinishesTogetherIsRaisedInOneFrameInItsOrder) {
    platform.Set(Route::Connection, [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    platform.Set(Route::Collect, [](const httplib::Request&, httplib::Response& res) { res.status = 412; });
    SaveLink("tok");
    StamoraService& s = Make();
    // Dropping the link puts the client into the state in which a connection answer is taken in;
    // while Authorized it would be left waiting.
    s.DeAuthorize();
    // The link is being remade while the last list and collect are still out.
    s.Achievements();
    s.CollectAchievement("a1", StamoraService::NewGuid());
    s.Authorize();
    // Both start with the opposite of what is expected, so a listener that was not called would
    // fail the checks at the end.
    State stateAtError = State::Authorized;
    bool keysAtError = true;
    auto seen = s.OnError.Listen([&](ErrorCode e) {
        // The collect's own error, from the 412, reaches this listener too and must not overwrite
        // what was noted for the connection.
        if (e != ErrorCode::TokenOrProductIsNotRegistered) return;
        stateAtError = s.CurrentState();
        keysAtError = PlayerPrefs::HasKey("Stamora_Username");
    });
    // DeAuthorize has already removed the names, so they are written again. If they are gone when
    // the error arrives, the failed connection must have cleared them.
    SaveLink("tok");
    Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"Error TokenOrProductIsNotRegistered", "Achievements",
                                                "Error AchievementIsCollectedOrExpired"}));
    // The link was cleared before its error was raised.
    EXPECT_EQ(stateAtError, State::NotAuthorized);
    EXPECT_FALSE(keysAtError);
}

// Gathers what a session writes to the log file, the captured lines and the state dumps, then
// searches the lot for both tokens. The steps pass through linking, being linked and several
// failures, since each writes different lines.
TEST_F(StamoraServiceTest, TokensReachNoLogLineAndNoDump) {
    const std::string logPath = ::testing::TempDir() + "/stamora.log";
    ASSERT_TRUE(Log::OpenFile(logPath));
    LogCapture log;
    StamoraService& s = Make();
    s.Authorize();
    Settle();
    // Taken between the two rounds, while the poll is out and the client holds the connection
    // token.
    nlohmann::json whilePolling = StateDump::Build();
    Settle();
    ASSERT_TRUE(s.IsAuthorized());
    s.Achievements();
    s.CollectAchievement("a1", StamoraService::NewGuid());
    // Taken before Settle, so the list and the collect are both still listed as pending.
    nlohmann::json whilePending = StateDump::Build();
    Settle();
    // Failures log the address and what went wrong, never the tokens either.
    platform.Set(Route::Achievements, [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    s.Achievements();
    Settle();
    s.Authorize();  // linked: the token travels in the body
    Settle();
    // A request that cannot connect is logged along another path than one answered with an error
    // status, so it is provoked as well.
    s.baseURL = hamfall::testing::ClosedPortUrl("/api");
    s.Achievements();
    Settle();
    // Closed before the file is read, so that buffered lines have been written to it.
    Log::CloseFile();

    const auto& fields = whilePending["singletons"]["StamoraService"];
    EXPECT_EQ(fields["stateName"], "Authorized");
    EXPECT_EQ(fields["linked"], true);
    EXPECT_EQ(fields["username"], "runner");
    EXPECT_EQ(fields["pending"], (nlohmann::json{"achievements", "collect"}));
    EXPECT_EQ(whilePolling["singletons"]["StamoraService"]["pending"], nlohmann::json{"token poll"});

    std::ifstream in(logPath);
    std::stringstream all;
    all << in.rdbuf();
    for (const auto& line : log.Lines()) all << line.text << "\n";
    all << whilePolling.dump() << whilePending.dump() << StateDump::Build().dump();
    // Proves that the gathered text really holds the client's lines; without it, the search for
    // tokens would also pass on an empty text.
    EXPECT_THAT(all.str(), ::testing::HasSubstr("Token request: "));
    for (const char* secret : {StamoraPlatform::kDirectToken, StamoraPlatform::kConnectionToken})
        EXPECT_THAT(all.str(), ::testing::Not(::testing::HasSubstr(secret))) << secret;
}

// A second Create hands back the existing client. A second component added by hand is removed
// together with its object by the next frame, and the first stays the instance.
TEST_F(StamoraServiceTest, OneServicePerRun) {
    StamoraService& first = Make();
    EXPECT_EQ(StamoraService::Create(), &first);
    GameObject* second = nullptr;
    {
        World::BuildScope scope;
        second = GameObject::Create("Another");
        second->AddComponent<StamoraService>();
    }
    World::Get().Step(1.0 / 60);
    EXPECT_EQ(StamoraService::Instance(), &first);
    EXPECT_EQ(GameObject::Find("Another"), nullptr);
    // The object is gone by now, so the pointer may be compared but must not be followed; it just
    // shows that there was a second object to remove.
    EXPECT_NE(second, nullptr);
}

TEST_F(StamoraServiceTest, AnAnswerThatFinishesInAnotherStateWaitsForItsState) {
    // A connection asked for while linked is taken in only once the link is dropped.
    SaveLink("tok");
    StamoraService& s = Make();
    // The platform answers, but the client is Authorized, so the frame leaves the finished answer
    // where it is and raises nothing.
    s.Authorize();
    Settle();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(s.CurrentState(), State::Authorized);
    s.DeAuthorize();
    // No new request is needed: the first frame after the unlinking takes in the answer that was
    // waiting, raises its event and opens the poll.
    World::Get().Step(1.0 / 60);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].starts_with("Authorization UC-4242"));
    EXPECT_EQ(s.CurrentState(), State::Authorization);

    // Unlinking while the connection waits for its confirmation gives that connection up: its
    // poll ends unheard, and the next Authorize opens a new one (a pending poll would have held
    // every later connection back for the rest of the run).
    s.DeAuthorize();
    Settle();
    // Had the abandoned poll still been heard, its token would have raised an Authorized event and
    // linked the client against the player's wish.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(s.CurrentState(), State::NotAuthorized);
    EXPECT_FALSE(s.IsAuthorized());
    s.Authorize();
    Settle();
    // The first connection and this one; the abandoned poll no longer holds Authorize back.
    EXPECT_EQ(platform.Count(Route::Connection), 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[1].starts_with("Authorization UC-4242"));
    EXPECT_EQ(s.CurrentState(), State::Authorization);
}
