// The real game headless on a saved third day: what the pause panel's restart leaves when it is
// answered no, and the day-start event the day scene sends.
#include "game/PrefKeys.h"
#include "support/PlayedLaunch.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using hamfall::PrefKeys;
using nlohmann::json;

class DayFlowPlayTest : public hamfall::testing::PlayedLaunch {
protected:
    // A save at the third day past the intro, the practices, the day-2 shop and every help panel.
    void PrepareThirdDay() const { PrepareSeasoned({{PrefKeys::lastDay.name, 2}}); }
    // From the menu into the saved day, past the shop it opens with.
    static constexpr const char* kIntoTheDay = R"({"when": "MenuScript", "after": 2, "tap": "ButtonPlay"}
{"after": 1.5, "tap": "MenuButtonContinue"}
{"when": "ArrowShopPanel", "after": 1.5, "tap": "ButtonBack"}
)";
    int Occurrences(const std::string& text) const {
        const std::string log = LogText();
        int n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }
    // The objects of a dump without the question's panel and its answer.
    static json WithoutQuestion(const json& dump) {
        json out = json::array();
        for (const json& o : dump["objects"]) {
            const std::string name = o.value("name", ""),
                              parent = o["parent"].is_string() ? o["parent"].get<std::string>() : "";
            if (name.rfind("ConfirmPanel", 0) == 0 || parent.rfind("ConfirmPanel", 0) == 0) continue;
            out.push_back(o);
            // The last answer is the question's too.
            if (out.back()["components"].contains("PanelManager"))
                out.back()["components"]["PanelManager"].erase("confirmStatus");
        }
        return out;
    }
};

// "Restart day?" answered no: the day's pigs, the spawner, the play state and the time scale are
// as they were before the question; played on, the day goes on with them.
TEST_F(DayFlowPlayTest, RestartAnsweredNoLeavesTheDayAsItWas) {
    PrepareThirdDay();
    const Launch run =
        Run("no", Script(std::string(kIntoTheDay) + R"({"when": "Spawner", "after": 9, "tap": "ButtonPause"}
{"when": "PausePanel", "after": 1, "dump": "@before.json"}
{"after": 0.1, "tap": "ButtonRestart"}
{"when": "ConfirmPanel", "after": 1, "dump": "@asked.json"}
{"after": 0.1, "tap": "ConfirmNo"}
{"after": 1.5, "dump": "@after.json"}
{"after": 0.1, "tap": "ButtonBackToGame"}
{"after": 2, "dump": "@resumed.json"}
{"after": 0.1, "quit": true}
)"),
            "--frames 4000");
    ASSERT_EQ(run.exitCode, 0);
    const json before = Read(File("before.json")), asked = Read(File("asked.json")), after = Read(File("after.json"));
    ASSERT_TRUE(before.is_object());
    ASSERT_TRUE(asked.is_object());
    ASSERT_TRUE(after.is_object());
    const auto count = [](const json& dump, const std::string& tag) {
        int n = 0;
        for (const json& o : dump["objects"]) n += o.value("tag", "") == tag;
        return n;
    };
    ASSERT_GT(count(before, "pig"), 0) << "pigs are up before the question";
    ASSERT_TRUE(Panels(asked)["confirmPanelActive"].get<bool>());
    for (const json* dump : {&asked, &after}) {
        EXPECT_EQ(count(*dump, "pig"), count(before, "pig"));
        EXPECT_EQ(count(*dump, "complexroot"), count(before, "complexroot"));
        EXPECT_EQ(Spawner(*dump), Spawner(before));
        EXPECT_EQ(Game(*dump), Game(before));
        EXPECT_EQ((*dump)["timeScale"], before["timeScale"]);
    }
    const json changed = json::diff(WithoutQuestion(before), WithoutQuestion(after));
    EXPECT_TRUE(changed.empty()) << "nothing else changed either: " << changed.dump();

    const json resumed = Read(File("resumed.json"));
    ASSERT_TRUE(resumed.is_object());
    EXPECT_EQ(Spawner(resumed)["currentPlayState"], 1) << "the day plays on";
    EXPECT_GT(Spawner(resumed)["elapsedTime"].get<float>(), Spawner(before)["elapsedTime"].get<float>());
    EXPECT_GT(count(resumed, "pig") + count(resumed, "complexroot"), 0);
}

// The day scene sends "day{0}_start" once as it opens; a restart within it sends no second one.
TEST_F(DayFlowPlayTest, TheDaySceneSendsItsStartOnce) {
    PrepareThirdDay();
    const Launch run =
        Run("start", Script(std::string(kIntoTheDay) + R"({"when": "Spawner", "after": 3, "tap": "ButtonPause"}
{"when": "PausePanel", "after": 1, "tap": "ButtonRestart"}
{"when": "ConfirmPanel", "after": 1, "tap": "ConfirmYes"}
{"when": "ArrowShopPanel", "after": 1.5, "tap": "ButtonBack"}
{"after": 2, "quit": true}
)"),
            "--frames 4000");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Game(run.dump)["dailyRestarts"], 1) << "the day was restarted";
    EXPECT_EQ(Occurrences("Analytics event: day2_start"), 1);
    EXPECT_EQ(Occurrences("_start"), 1) << "no other day's start";
}

}  // namespace
