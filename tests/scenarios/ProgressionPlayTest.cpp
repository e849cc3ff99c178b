// The progression played through the real binary: a won day's summary and what each way out of
// it pays, the first shop visit with its guide, packs, help and upgrades, a lost day, and the
// achievements list scrolled by a finger.
//
// A won day comes from the autoplayer; it taps Next as soon as the summary has slid in, so a
// script that leaves another way taps while the panel is still arriving (a quick one-frame tap
// lands where the autoplayer's slower tap misses).
#include "game/PrefKeys.h"

#include "support/PlayedLaunch.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using hamfall::PrefKeys;
using nlohmann::json;

class ProgressionPlayTest : public hamfall::testing::PlayedLaunch {
protected:
    static constexpr int kTreasures = 8;

    // A save at `lastDay` past the intro, the gun practice and every help panel but one.
    void PrepareAt(int lastDay, std::vector<std::pair<std::string, int>> keys,
                   const std::string& helpLeftUnseen = "") const {
        keys.insert(keys.end(),
                    {{PrefKeys::veryFirstRun, 1}, {PrefKeys::gunPractice, 1}, {PrefKeys::lastDay.name, lastDay}});
        for (const char* panel : PrefKeys::helpPanels)
            if (panel != helpLeftUnseen) keys.emplace_back(panel, 1);
        Prepare(keys);
    }
    static std::vector<int> RowIndexes(const json& dump) {
        std::vector<int> rows;
        for (const json& o : dump["objects"])
            if (o["components"].contains("AchievementItem"))
                rows.push_back(o["components"]["AchievementItem"]["currentIndex"].get<int>());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static std::vector<int> Range(int from, int count) {
        std::vector<int> v(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) v[static_cast<std::size_t>(i)] = from + i;
        return v;
    }
};

// Each way out of a won day's summary, on a fresh save whose first day the autoplayer wins.
TEST_F(ProgressionPlayTest, ADayWonCountsItsSummaryAndPaysOnlyThroughNextOrMenu) {
    struct Way {
        const char* name;
        const char* leave;  // script lines from a moment the summary is still sliding in
        bool asks;
        bool pays;
        int dayAfter;
        const char* sceneAfter;
    };
    const Way ways[] = {
        {"next", R"({"when": "ArrowShopPanel", "after": 0, "dump": "@after.json"}
)",
         false, true, 1, "_ingame"},
        {"menu", R"({"after": 0.05, "tap": "ButtonMenuNextDay"}
{"when": "ConfirmPanel", "after": 0.3, "dump": "@asked.json"}
{"after": 0, "tap": "ConfirmYes"}
{"when": "MenuScript", "after": 0, "dump": "@after.json"}
)",
         true, true, 1, "_menu"},
        {"restart", R"({"after": 0.05, "tap": "ButtonRestartNextDay"}
{"when": "ConfirmPanel", "after": 0.3, "dump": "@asked.json"}
{"after": 0, "tap": "ConfirmYes"}
{"after": 1.5, "dump": "@after.json"}
)",
         true, false, 0, "_ingame"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::filesystem::remove_all(dir / "data");
        for (const char* file : {"shown.json", "counting.json", "asked.json", "after.json"})
            std::filesystem::remove(dir / file);
        const Launch run =
            Run(way.name, Script(std::string(R"({"when": "NextDayPanel", "after": 0.05, "dump": "@shown.json"}
{"after": 0.2, "dump": "@counting.json"}
)") + way.leave + "{\"after\": 0, \"quit\": true}\n"),
                "--autoplay");
        ASSERT_EQ(run.exitCode, 0);

        const json shown = Read(File("shown.json"));
        ASSERT_EQ(Panels(shown)["windowStack"], json::array({"NextDayPanel"}));
        const json& gm = Game(shown);
        ASSERT_EQ(gm["dayCount"], 0);
        const int dailyScore = gm["dailyScore"];
        ASSERT_GT(dailyScore, 0);
        const int dailyCoins = static_cast<int>(std::lround(dailyScore / 5.0));
        const int coinsAtSummary = gm["amountOfCoins"];
        EXPECT_EQ(Component(shown, "NextDayPanel")["dailyCoins"], dailyCoins);

        // Mid-count: the lines before the running one show their totals, the running one a
        // value on its way up.
        const json counting = Component(Read(File("counting.json")), "NextDayPanel");
        ASSERT_TRUE(counting.is_object());
        const std::vector<int> targets = counting["targetValues"];
        const std::vector<std::string> labels = counting["labels"];
        std::size_t running = 0;
        while (running < targets.size() && labels[running] == Grouped(targets[running])) ++running;
        ASSERT_LT(running, targets.size()) << "all lines already counted";
        EXPECT_FALSE(counting["itemDisplayFinished"].get<bool>());
        const int value = counting["counterValue"];
        EXPECT_GT(value, 0);
        EXPECT_LT(value, targets[running]);
        EXPECT_EQ(labels[running], Grouped(value));
        EXPECT_TRUE(counting["starsPlaying"].get<bool>());
        for (std::size_t later = running + 1; later < labels.size(); ++later)
            EXPECT_EQ(labels[later], "0") << "line " << later << " counts before line " << running << " is done";

        if (way.asks) {
            const json asked = Read(File("asked.json"));
            EXPECT_TRUE(Panels(asked)["confirmPanelActive"].get<bool>());
            EXPECT_EQ(Game(asked)["amountOfCoins"], coinsAtSummary) << "nothing is paid at the question";
            // The count goes on under the question: the line running before is done now.
            EXPECT_EQ(Component(asked, "NextDayPanel")["labels"][running], Grouped(targets[running]));
        }
        const json after = Read(File("after.json"));
        ASSERT_TRUE(after.is_object()) << "the way out never got where it leads";
        EXPECT_EQ(after["scene"], way.sceneAfter);
        EXPECT_EQ(Game(after)["dayCount"], way.dayAfter);
        const int expected = coinsAtSummary + (way.pays ? dailyCoins : 0);
        EXPECT_EQ(Game(after)["amountOfCoins"], expected);
        EXPECT_EQ(Stored(PrefKeys::amountOfCoins.name, PrefKeys::amountOfCoins.defaultValue), expected);
        EXPECT_EQ(Stored(PrefKeys::lastDay.name), way.dayAfter);
        if (way.pays) {
            EXPECT_EQ(Stored(PrefKeys::lastScore.name), dailyScore);
        }
    }
}

// The second day's first shop visit: the guide holds the way out until a pack is bought, the
// first multi pack explains itself once and brings its gun button, an upgrade asks and is paid
// only with coins enough.
TEST_F(ProgressionPlayTest, TheFirstShopGuidesToAPackAndSellsPacksAndUpgradesByTheCoins) {
    // Coins for exactly a normal pack, two multi packs and the normal upgrade, as the shop
    // prices them now: nothing is left for the multi upgrade.
    std::ifstream shopFile(std::string(HAMFALL_SOURCE_DIR) + "/content/shop.json");
    const json shop = json::parse(shopFile, nullptr, false);
    ASSERT_TRUE(shop.is_object());
    ASSERT_EQ(shop["packs"][0]["kind"], "normal");
    ASSERT_EQ(shop["packs"][1]["kind"], "multi");
    const int normalPack = shop["packs"][0]["price"], multiPack = shop["packs"][1]["price"];
    const int normalUpgrade = shop["upgrades"]["normal"];
    ASSERT_GT(shop["upgrades"]["multi"].get<int>(), 0);
    PrepareAt(
        1,
        {{PrefKeys::amountOfCoins.name, normalPack + 2 * multiPack + normalUpgrade}, {PrefKeys::lastScore.name, 4890}},
        "help_double_arrow");
    const Launch run = Run("shop", Script(R"({"when": "MenuScript", "after": 2, "tap": "ButtonPlay"}
{"after": 1.5, "tap": "MenuButtonContinue"}
{"when": "ArrowShopPanel", "after": 1.5, "tap": "ButtonBack"}
{"after": 1, "dump": "@guided.json"}
{"after": 0.1, "tap": "buy1"}
{"after": 1, "dump": "@bought.json"}
{"after": 0.1, "tap": "buy2"}
{"when": "help_double_arrow_shop", "after": 1, "dump": "@help.json"}
{"after": 0.1, "tap": "ConfirmYes"}
{"after": 1, "tap": "buy2"}
{"after": 1, "dump": "@second.json"}
{"after": 0.1, "tap": "UpgradeNormal"}
{"when": "ConfirmUpgrNormal", "after": 1, "dump": "@asked.json"}
{"after": 0.1, "tap": "ConfirmYes"}
{"after": 1.5, "tap": "UpgradeDouble"}
{"when": "ConfirmUpgrDouble", "after": 1, "tap": "ConfirmYes"}
{"after": 1.5, "dump": "@upgraded.json"}
{"after": 0.1, "tap": "ButtonBack"}
{"after": 2, "dump": "@closed.json"}
{"after": 0.1, "quit": true}
)"));
    ASSERT_EQ(run.exitCode, 0);
    const auto coins = [](const json& dump) { return Game(dump)["amountOfCoins"].get<int>(); };
    const auto ammo = [](const json& dump, int kind) { return Game(dump)["ammunition"][kind].get<int>(); };
    const auto back = [](const json& dump) { return ComponentOf(dump, "ButtonBack", "ButtonArrowShopBack"); };
    const auto multiGun = [](const json& dump) { return ComponentOf(dump, "RadioMulti", "Radio"); };
    // Where the hand stands against its target: the guide points down-right at the pack, then
    // down-left at the way out.
    const auto handOffset = [](const json& dump, const std::string& target) {
        const json* hand = Object(dump, "PointingHandSprite(Clone)");
        const json* at = Object(dump, target);
        if (!hand || !at) return std::pair<float, float>{0, 0};
        return std::pair<float, float>{(*hand)["position"][0].get<float>() - (*at)["position"][0].get<float>(),
                                       (*hand)["position"][1].get<float>() - (*at)["position"][1].get<float>()};
    };

    const json guided = Read(File("guided.json"));
    ASSERT_EQ(Panels(guided)["windowStack"], json::array({"ArrowShopPanel"})) << "the guided back button took a tap";
    EXPECT_FALSE(back(guided)["buttonEnabled"].get<bool>());
    EXPECT_FLOAT_EQ(ComponentOf(guided, "ButtonBack", "Sprite")["color"][3].get<float>(), 0.4f);
    ASSERT_NE(Object(guided, "PointingHand(Clone)"), nullptr);
    EXPECT_EQ((*Object(guided, "PointingHand(Clone)"))["parent"], "buy1");
    const auto atPack = handOffset(guided, "buy1");
    EXPECT_LT(atPack.first, 0);
    EXPECT_GT(atPack.second, 0);
    EXPECT_TRUE(multiGun(guided)["disabled"].get<bool>());
    EXPECT_EQ(ammo(guided, 1), -1);

    const json bought = Read(File("bought.json"));
    EXPECT_TRUE(back(bought)["buttonEnabled"].get<bool>());
    EXPECT_FLOAT_EQ(ComponentOf(bought, "ButtonBack", "Sprite")["color"][3].get<float>(), 1.0f);
    ASSERT_NE(Object(bought, "PointingHand(Clone)"), nullptr);
    EXPECT_EQ((*Object(bought, "PointingHand(Clone)"))["parent"], "ButtonBack") << "one hand, moved to the way out";
    const auto atBack = handOffset(bought, "ButtonBack");
    EXPECT_GT(atBack.first, 0);
    EXPECT_GT(atBack.second, 0);
    EXPECT_EQ(coins(bought), coins(guided) - normalPack);
    EXPECT_EQ(ammo(bought, 0), ammo(guided, 0) + shop["packs"][0]["amount"].get<int>());

    // The first multi pack waits for its help to be read, then is bought; the second just is.
    const json help = Read(File("help.json"));
    EXPECT_NE(Object(help, "help_double_arrow_shop(Clone)"), nullptr);
    EXPECT_EQ(coins(help), coins(bought)) << "bought before the help was answered";
    const json second = Read(File("second.json"));
    EXPECT_FALSE(Panels(second)["confirmPanelActive"].get<bool>());
    EXPECT_EQ(Object(second, "help_double_arrow_shop(Clone)"), nullptr);
    const int multiAmount = shop["packs"][1]["amount"];
    EXPECT_EQ(ammo(second, 1), 2 * multiAmount) << "a kind not yet available starts from none";
    EXPECT_EQ(coins(second), coins(bought) - 2 * multiPack);
    EXPECT_FALSE(multiGun(second)["disabled"].get<bool>()) << "the multi gun button stays disabled";

    const json asked = Read(File("asked.json"));
    EXPECT_NE(Object(asked, "ConfirmUpgrNormal(Clone)"), nullptr);
    EXPECT_FALSE(ComponentOf(asked, "UpgradeNormal", "ButtonUpgradeArrows")["switched"].get<bool>());
    EXPECT_EQ(coins(asked), coins(second));

    // The coins left pay the normal upgrade to the last coin; then none are left for the multi one.
    const json upgraded = Read(File("upgraded.json"));
    EXPECT_EQ(Game(upgraded)["arrowUpgradeStatus"], json::array({1, 0, 0, 0, 0}));
    EXPECT_EQ(coins(upgraded), 0);
    const json normal = ComponentOf(upgraded, "UpgradeNormal", "ButtonUpgradeArrows");
    EXPECT_TRUE(normal["switched"].get<bool>());
    EXPECT_FALSE(normal["buttonEnabled"].get<bool>());
    const json multi = ComponentOf(upgraded, "UpgradeDouble", "ButtonUpgradeArrows");
    EXPECT_FALSE(multi["switched"].get<bool>());
    EXPECT_TRUE(multi["buttonEnabled"].get<bool>());

    const json closed = Read(File("closed.json"));
    EXPECT_TRUE(Panels(closed)["windowStack"].empty());
    EXPECT_EQ(Stored(PrefKeys::arrowShopOnDay2), 1);
    EXPECT_EQ(Stored("help_double_arrow"), 1);
    EXPECT_EQ(Stored(PrefKeys::amountOfCoins.name), coins(upgraded));
    EXPECT_EQ(Stored(PrefKeys::arrowStatus[0].name), 1);
    EXPECT_EQ(Stored(PrefKeys::arrowStatus[1].name), 0);
    EXPECT_EQ(Stored(PrefKeys::arrowAmount[1].name, -1), 2 * multiAmount);
}

// A day lost with its eighth treasure says so and stands at the day's start at once: the store
// never sees the eighth, and a restart plays the day again with one treasure left.
TEST_F(ProgressionPlayTest, ADayLostByItsLastTreasureSaysWhyAndGoesBackToItsStart) {
    PrepareAt(2, {{PrefKeys::lastScore.name, 4200},
                  {PrefKeys::stolenTreasures.name, kTreasures - 1},
                  {PrefKeys::arrowShopOnDay2, 1}});
    // Nothing is shot: the pigs fly off with the last treasure.
    const Launch run = Run("lost", Script(R"({"when": "MenuScript", "after": 2, "tap": "ButtonPlay"}
{"after": 1.5, "tap": "MenuButtonContinue"}
{"when": "ArrowShopPanel", "after": 1.5, "tap": "ButtonBack"}
{"when": "GameOverPanel", "after": 1.5, "dump": "@over.json"}
{"after": 0.1, "tap": "ButtonRestartGameOver"}
{"when": "ArrowShopPanel", "after": 1.5, "tap": "ButtonBack"}
{"after": 2, "dump": "@again.json"}
{"after": 0.1, "quit": true}
)"));
    ASSERT_EQ(run.exitCode, 0);
    const json over = Read(File("over.json"));
    ASSERT_EQ(Panels(over)["windowStack"], json::array({"GameOverPanel"}));
    const json panel = Component(over, "GameOverPanel");
    EXPECT_EQ(panel["reason"], "All treasures are stolen!\nTry it again,\nyou can do it better!");
    EXPECT_EQ(panel["coinLabel"], "0");
    const json& gm = Game(over);
    EXPECT_EQ(gm["stolenTreasures"], kTreasures - 1);
    EXPECT_EQ(gm["score"], 4200);
    EXPECT_EQ(gm["dailyScore"], 0);
    EXPECT_EQ(gm["ammunition"], gm["_ammoAmount"]);

    const json again = Read(File("again.json"));
    EXPECT_EQ(Game(again)["dayCount"], 2);
    EXPECT_EQ(Game(again)["dailyRestarts"], 1);
    EXPECT_EQ(Spawner(again)["currentPlayState"], 1);
    const std::vector<float> alphas = Component(again, "LostTreasureDisplay")["treasureAlphas"];
    EXPECT_EQ(std::count(alphas.begin(), alphas.end(), 1.0f), 1) << "one treasure is left to guard";
    EXPECT_EQ(Stored(PrefKeys::stolenTreasures.name), kTreasures - 1);
}

// The list dragged up glides on after the finger lifts, stops at its last row, and flicked back
// stops at its first.
TEST_F(ProgressionPlayTest, TheAchievementsListScrollsGlidesAndStopsAtBothEnds) {
    Prepare({{PrefKeys::veryFirstRun, 1}});
    std::string flicksUp, flicksDown;
    for (int i = 0; i < 5; ++i)
        flicksUp += R"({"after": 0.2, "drag": {"from": [1024, 200], "to": [1024, 900], "duration": 0.1}})"
                    "\n";
    for (int i = 0; i < 6; ++i)
        flicksDown += R"({"after": 0.2, "drag": {"from": [1024, 900], "to": [1024, 200], "duration": 0.1}})"
                      "\n";
    const Launch run = Run("list", Script(R"({"when": "MenuScript", "after": 2, "tap": "ButtonAchievements"}
{"when": "AchievementsPanel", "after": 1.5, "dump": "@opened.json"}
{"after": 0, "drag": {"from": [1024, 300], "to": [1024, 700], "duration": 0.4}}
{"after": 0.05, "dump": "@lifted.json"}
{"after": 0.3, "dump": "@gliding.json"}
)" + flicksUp + R"({"after": 3, "dump": "@bottom.json"}
{"after": 0.5, "dump": "@stillBottom.json"}
)" + flicksDown + R"({"after": 3, "dump": "@top.json"}
{"after": 0.1, "quit": true}
)"));
    ASSERT_EQ(run.exitCode, 0);
    const auto list = [this](const char* file) { return Component(Read(File(file)), "AchievementsPanel"); };
    const auto scroll = [](const json& panel) { return panel["currentScrollPos"].get<float>(); };

    const json opened = list("opened.json");
    ASSERT_TRUE(opened.is_object());
    EXPECT_EQ(scroll(opened), 0);
    const int count = opened["achievements"], visible = opened["visibleItems"];
    const float step = opened["itemHeight"].get<float>() + opened["itemGap"].get<float>();
    EXPECT_FLOAT_EQ(opened["totalHeight"].get<float>(), (count - visible) * step);

    const json lifted = list("lifted.json"), gliding = list("gliding.json");
    EXPECT_FALSE(lifted["isMouseDown"].get<bool>());
    EXPECT_GT(scroll(lifted), 0);
    EXPECT_GT(scroll(gliding), scroll(lifted)) << "no glide after the finger lifted";
    EXPECT_GT(gliding["maxSpeed"].get<float>(), 0);
    EXPECT_LT(gliding["maxSpeed"].get<float>(), lifted["maxSpeed"].get<float>()) << "the glide does not slow down";

    const json bottom = list("bottom.json"), stillBottom = list("stillBottom.json");
    EXPECT_EQ(scroll(bottom), opened["totalHeight"].get<float>());
    EXPECT_EQ(scroll(stillBottom), scroll(bottom));
    EXPECT_EQ(bottom["topItemIndex"], count - visible);
    EXPECT_EQ(RowIndexes(Read(File("bottom.json"))), Range(count - visible - 1, visible + 1));

    const json top = list("top.json");
    EXPECT_EQ(scroll(top), 0);
    EXPECT_EQ(top["topItemIndex"], 0);
    EXPECT_EQ(RowIndexes(Read(File("top.json"))), Range(0, visible + 1));
}

}  // namespace
