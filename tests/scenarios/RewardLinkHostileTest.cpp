// The game against a platform that answers what no platform should: bodies too big or without
// end, JSON of the wrong shape, a token that is no text, a redirect to another host. Each launch
// plays day 1 and on, says in its log what was wrong, and quits without waiting for the platform.

#include "engine/PlayerPrefs.h"
#include "game/PrefKeys.h"

#include "support/LocalHttpServer.h"
#include "support/PlayedLaunch.h"
#include "support/StamoraPlatform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace hamfall::testing {
namespace {

using Route = StamoraPlatform::Route;
using Answer = StamoraPlatform::Answer;

class RewardLinkHostileTest : public PlayedLaunch {
protected:
    // A seasoned player on day 1, linked or not (the token where a desktop without a credential
    // store keeps it).
    void Prepare(bool linked) {
        PrepareSeasoned();
        if (!linked) return;
        ASSERT_TRUE(engine::PlayerPrefs::Open(StoreFile()));
        engine::PlayerPrefs::SetString(PrefKeys::stamoraToken, "held-token");
        engine::PlayerPrefs::SetString(PrefKeys::stamoraUsername, "runner");
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        engine::PlayerPrefs::Close();
    }
    // The platform's answers live as long as the test: the server's threads read them.
    StamoraPlatform platform;
};

// A body that keeps coming, for as long as the game reads.
Answer Endless(const char* type) {
    return [type](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(type, [](std::size_t, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, 'x');
            return sink.write(chunk.data(), chunk.size());
        });
    };
}
Answer Json(std::string body) {
    return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); };
}

TEST_F(RewardLinkHostileTest, EachHostileAnswerIsALogLineAndTheDaysPlayOn) {
    const std::string elsewhere = "http://127.0.0.2:" + std::to_string(platform.local.port) + "/elsewhere";
    struct Case {
        const char* name;
        bool linked;
        Route route;
        Answer answer;
        const char* line;  // empty: the game quits with the answer still coming
    } cases[] = {
        {"a QR image of 5 MB", false, Route::Connection,
         [](const httplib::Request&, httplib::Response& res) {
             StamoraPlatform::Connected(res);
             res.set_content(std::string(5 << 20, 'q'), "image/png");
         },
         "Stamora: the connection request failed: the answer went over 2097152 bytes and was cut off"},
        {"a connection without its headers", false, Route::Connection,
         [](const httplib::Request&, httplib::Response& res) { res.set_content("\x89PNG", "image/png"); },
         "Stamora: the connection answer is unusable: no X-ST-CONN-USER-CODE header"},
        {"a token that is a number", false, Route::Poll, Json(R"({"token": 5, "username": "u", "nickname": "n"})"),
         "Stamora: the token answer is unusable: \"token\" is not a text"},
        {"a list that is an object", true, Route::Achievements, Json(R"({"achievements": []})"),
         "Stamora: the achievements answer is unusable: the body is not a JSON array"},
        {"achievements with wrong types", true, Route::Achievements,
         Json(R"([{"uuid": 7, "rewardUuid": "stamora-walk-small"}, {"uuid": "a", "rewardUuid": ["x"]}])"),
         "Stamora: achievement 0 of the list is skipped: \"uuid\" is not a text"},
        {"a list without end", true, Route::Achievements, Endless("application/json"), "went over 262144 bytes"},
        {"a redirect to another host", true, Route::Achievements,
         [elsewhere](const httplib::Request&, httplib::Response& res) { res.set_redirect(elsewhere, 307); },
         "/achievements: 307"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / "data");
        Prepare(c.linked);
        platform.Set(Route::Connection,
                     [](const httplib::Request&, httplib::Response& res) { StamoraPlatform::Connected(res); });
        platform.Set(Route::Poll, [](const httplib::Request&, httplib::Response& res) { res.status = 428; });
        platform.Set(Route::Achievements, Json("[]"));
        platform.Set(c.route, c.answer);
        const auto started = std::chrono::steady_clock::now();
        const Launch run =
            Run("hostile", "", "--services " + platform.local.Url("") + " --autoplay --dt 0.05 --frames 3000");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60)) << "the game waited";
        const std::string log = LaunchLog("hostile");
        EXPECT_NE(log.find(c.line), std::string::npos) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
        const nlohmann::json game =
            run.dump.value("singletons", nlohmann::json::object()).value("GameManager", nlohmann::json::object());
        EXPECT_EQ(run.dump.value("scene", ""), "_ingame");
        EXPECT_GE(game.value("dayCount", -1), 1) << "day 1 was not won";
        EXPECT_EQ(platform.ElsewhereHits(), 0) << "the token followed a redirect";
    }
}

}  // namespace
}  // namespace hamfall::testing
