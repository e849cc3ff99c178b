// The platform client against the platform played on the loopback: the requests as they reach
// it, the link from connection to token and back after a restart, the answers that fail and
// those that are hostile, the poll's schedule on a scripted clock, and the tokens kept out of
// the log and the state dump.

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

class StamoraServiceTest : public hamfall::testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The scripted wall clock, in whole milliseconds so the server's thread may read it.
        StamoraService::clock = [this] {
            return std::chrono::steady_clock::time_point(std::chrono::milliseconds(now));
        };
        platform.stamp = [this] { return now.load() / 1000.0; };
    }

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
        subs.clear();
        subs.push_back(s.OnAuthorization.Listen(
            [this](const std::string& code, const std::vector<std::uint8_t>& qr, const std::string& link) {
                events.push_back("Authorization " + code + " " + std::to_string(qr.size()) + " " + link);
                qrSeen = qr;
            }));
        subs.push_back(s.OnAuthorized.Listen([this](const std::string& u, const std::string& n, const std::string& l) {
            events.push_back("Authorized " + u + " " + n + " " + l);
        }));
        subs.push_back(s.OnAchievements.Listen([this](const std::vector<StamoraService::Achievement>& list) {
            std::string line = "Achievements";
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

    static void SaveLink(const std::string& token) {
        StamoraTokenStore::Save(token);
        PlayerPrefs::SetString("Stamora_Username", "runner");
        PlayerPrefs::SetString("Stamora_Nickname", "Runny");
    }

    StamoraPlatform platform;
    std::atomic<long long> now = 1'000'000;
    std::vector<std::string> events;
    std::vector<std::uint8_t> qrSeen;
    std::vector<Subscription> subs;
};

const char* const kJson = "application/vnd.stproduct.app.v1+json; charset=UTF-8";
const std::string kApi = std::string(StamoraPlatform::kApi) + "/game-direct";

}  // namespace

TEST_F(StamoraServiceTest, RequestsReachThePlatformByteForByte) {
    LogCapture log;
    StamoraService& s = Make();
    s.Authorize();
    Settle();  // the connection answer opens the poll, whose first try goes out
    Settle();
    s.Achievements();
    s.CollectAchievement("ach-1", "0f8fad5b-d9cb-469f-a165-70867728950e");
    Settle();
    // Linked now: the next connection carries the direct token.
    s.DeAuthorize();
    SaveLink(StamoraPlatform::kDirectToken);
    s.OnEnable();
    ASSERT_EQ(s.CurrentState(), State::Authorized);
    s.Authorize();
    Settle();

    const auto seen = platform.Requests();
    ASSERT_EQ(seen.size(), 5u);
    struct Expect {
        Route route;
        const char* method;
        std::string path, query, contentType, body;
        bool token;
        std::string logLine;
    };
    const std::string base = platform.Base();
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
        if (e.route != Route::Collect) {
            EXPECT_EQ(r.body, e.body);
        }
        if (!e.logLine.empty()) {
            EXPECT_TRUE(log.Contains(e.logLine)) << e.logLine;
        }
    }
    // The collect body: the caller's GUID, then the UTC time, compact, in that order.
    const std::regex collect(
        R"(\{"correlationId":"0f8fad5b-d9cb-469f-a165-70867728950e","collectedOn":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ"\})");
    EXPECT_TRUE(std::regex_match(seen[3].body, collect)) << seen[3].body;
    // The collect request writes no line of its own.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("Collect"), std::string::npos) << line.text;
}

TEST_F(StamoraServiceTest, FormatsOfTheWire) {
    EXPECT_EQ(StamoraService::UtcStamp(std::chrono::system_clock::time_point(std::chrono::seconds(1700000000))),
              "2023-11-14T22:13:20Z");
    EXPECT_EQ(StamoraService::UtcStamp(std::chrono::system_clock::time_point(std::chrono::seconds(1704067199))),
              "2023-12-31T23:59:59Z");
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    const std::string a = StamoraService::NewGuid(), b = StamoraService::NewGuid();
    EXPECT_TRUE(std::regex_match(a, guid)) << a;
    EXPECT_NE(a, b);
    EXPECT_EQ(StamoraService::CollectRequestJson({"g\"1", "t"}), R"({"correlationId":"g\"1","collectedOn":"t"})");
    EXPECT_EQ(StamoraService::AuthorizeRequestJson({"tok"}), R"({"currentDirectToken":"tok"})");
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
    TempStore store("stamora-link");
    ASSERT_TRUE(store.Opened());
    StamoraService& s = Make();
    EXPECT_EQ(s.CurrentState(), State::NotAuthorized);
    s.Authorize();
    Settle();
    EXPECT_EQ(s.CurrentState(), State::Authorization);
    EXPECT_EQ(std::string(qrSeen.begin(), qrSeen.end()), StamoraPlatform::QrBytes());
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
    World::Reset();
    StamoraService::ResetStatics();
    ASSERT_TRUE(store.Reopen());
    EXPECT_EQ(PlayerPrefs::GetString("Stamora_Username"), "runner");
    EXPECT_EQ(PlayerPrefs::GetString("Stamora_Nickname"), "Runny");
    EXPECT_EQ(StamoraTokenStore::Load(), StamoraPlatform::kDirectToken);
    StamoraService& again = Make();
    EXPECT_EQ(again.CurrentState(), State::Authorized);
    EXPECT_EQ(again.Nickname(), "Runny");
    World::Get().Step(1.0 / 60);
    EXPECT_EQ(static_cast<int>(platform.Requests().size()), requests);

    // DeAuthorize clears the disk at once and keeps the names in memory.
    again.DeAuthorize();
    EXPECT_EQ(again.CurrentState(), State::NotAuthorized);
    EXPECT_FALSE(again.IsAuthorized());
    EXPECT_EQ(again.Username(), "runner");
    ASSERT_TRUE(store.Reopen());
    for (const char* key : {"Stamora_Token", "Stamora_Username", "Stamora_Nickname"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}
