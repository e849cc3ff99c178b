// The autoplayer plays a newcomer's first day from the menu to its summary, and the numbers the
// day leaves behind agree with each other wherever the game counts the same thing twice.
#include "game/PrefKeys.h"

#include "support/PlayedLaunch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using hamfall::PrefKeys;
using nlohmann::json;
using AutoplayDayTest = hamfall::testing::PlayedLaunch;

TEST_F(AutoplayDayTest, TheFirstDayPlayedToItsSummaryCountsItsScoreBalloonsPigsAndTreasuresAlike) {
    constexpr int kTreasures = 8;
    constexpr int kPointsPerFallenPig = 300;
    constexpr int kFirstBossPoints = 500;
    Prepare({{PrefKeys::veryFirstRun, 1}});
    const Launch run = Run("day1", Script(R"({"when": "NextDayPanel", "after": 0.05, "dump": "@summary.json"}
{"after": 0, "quit": true}
)"),
                           "--autoplay");
    ASSERT_EQ(run.exitCode, 0);
    const json summary = Read(File("summary.json"));
    ASSERT_TRUE(summary.is_object()) << "the first day never reached its summary";
    ASSERT_EQ(Panels(summary)["windowStack"], json::array({"NextDayPanel"}));
    const json& gm = Game(summary);
    const json& achievements = Achievements(summary);
    ASSERT_EQ(gm["dayCount"], 0);

    const int dailyScore = gm["dailyScore"], balloons = achievements["dailyBalloons"];
    const int fallenPigs = achievements["dailyDeadPigs"], lost = gm["dailyLostTreasures"];
    const int stolen = gm["stolenTreasures"];
    EXPECT_GT(fallenPigs, 0);
    EXPECT_GT(balloons, 0);
    EXPECT_LT(stolen, kTreasures) << "a won day with every treasure gone";

    // The summary's lines are the day's counters; its coins are a fifth of the score plus what
    // was picked up (already in the purse, which began the day at a new player's coins).
    const int pickedUp = gm["amountOfCoins"].get<int>() - PrefKeys::amountOfCoins.defaultValue;
    EXPECT_GE(pickedUp, 0);
    EXPECT_EQ(Component(summary, "NextDayPanel")["targetValues"],
              json::array({lost, balloons, fallenPigs, dailyScore,
                           static_cast<int>(std::lround(dailyScore / 5.0)) + pickedUp}));

    // Each pig on the ground is worth its points, and the boss that ended the day its own.
    EXPECT_GE(dailyScore, kPointsPerFallenPig * fallenPigs + kFirstBossPoints);
    EXPECT_EQ(gm["score"], 0) << "the day's score joins the total only when the day is left";
    EXPECT_EQ(gm["highScore"], dailyScore);

    // Treasures: lost this day is what the day added to the stolen count, and the row on screen
    // shows the rest.
    EXPECT_EQ(lost, stolen - gm["_stolenTreasures"].get<int>());
    const std::vector<float> alphas = Component(summary, "LostTreasureDisplay")["treasureAlphas"];
    ASSERT_EQ(alphas.size(), static_cast<std::size_t>(kTreasures));
    EXPECT_EQ(std::count(alphas.begin(), alphas.end(), 1.0f), kTreasures - stolen);
    EXPECT_LE(achievements["stolenTreasureInRow"].get<int>(), lost);

    // On a fresh save the lifelong achievements saw exactly this day's events.
    const json& progress = achievements["progress"];
    EXPECT_EQ(progress["shoot300overall"].get<float>(), balloons);
    EXPECT_EQ(progress["kill20pigs"].get<float>(), std::min(fallenPigs, 20));
    EXPECT_EQ(progress["get50treasures"].get<float>(), achievements["treasuresUntilD10"].get<float>());

    // The autoplayer's own account of the day says the same, and nothing else is recorded yet.
    const json& days = summary["singletons"]["AutoPlayer"]["days"];
    ASSERT_EQ(days.size(), 2u) << days.dump();
    const json& day = days[0];
    EXPECT_EQ(day["day"], 1);
    EXPECT_EQ(day["ended"], true);
    EXPECT_EQ(day["won"], true);
    EXPECT_EQ(day["score"], dailyScore);
    EXPECT_EQ(day["treasuresStolen"], lost);
    EXPECT_EQ(day["arrows"], gm["ammunition"]);
    EXPECT_EQ(day["coins"], gm["amountOfCoins"]);
    EXPECT_EQ(day["buys"], json::array()) << "a newcomer's first day has no shop";
    EXPECT_EQ(days[1]["ended"], false) << "the next day is not played yet";
}

// A person new to the game (the autoplayer with a person's reaction, aim error and pulls) wins
// the first day and keeps all but one of its treasures, whatever its luck.
TEST_F(AutoplayDayTest, ANewcomerWinsTheFirstDayLosingAtMostOneTreasure) {
    // Its own settings: the launches inherit them.
    struct Newcomer {
        Newcomer() { setenv("HAMFALL_AUTOPLAY_PLAYER", "newcomer", 1); }
        ~Newcomer() { unsetenv("HAMFALL_AUTOPLAY_PLAYER"); }
    } newcomer;
    for (const int seed : {2, 8}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Prepare({{PrefKeys::veryFirstRun, 1}});
        // A day lost is played again: the run ends at the first summary or when time is up.
        const Launch run =
            Run("newcomer" + std::to_string(seed), Script(R"({"when": "NextDayPanel", "after": 0.05, "quit": true}
)"),
                "--autoplay --frames 9000 --seed " + std::to_string(seed));
        ASSERT_EQ(run.exitCode, 0);
        const json& player = run.dump["singletons"]["AutoPlayer"];
        ASSERT_EQ(player["newcomer"], true) << "the setting chose the newcomer";
        const json& days = player["days"];
        ASSERT_FALSE(days.empty());
        EXPECT_EQ(days[0]["day"], 1);
        EXPECT_EQ(days[0]["ended"], true);
        EXPECT_EQ(days[0]["won"], true) << days[0].dump();
        EXPECT_LE(days[0]["treasuresStolen"].get<int>(), 1) << days[0].dump();
        std::filesystem::remove_all(dir / "data");
    }
}

}  // namespace

// The game's clock runs in fixed steps at any frame time; the autoplayer's hand and aim must too.
// At large frames it pulled for many frames while aiming as if for a few, and shot behind its
// targets: treasures went and days were lost that it wins at sixty frames a second.
TEST_F(AutoplayDayTest, TheFirstDaysAreWonAtLargeFrameTimesToo) {
    constexpr double kGameSeconds = 220;  // the first three days and their panels
    for (const double dt : {0.05, 0.1}) {
        SCOPED_TRACE(dt);
        const std::string name = "dt" + std::to_string(static_cast<int>(dt * 100));
        const int frames = static_cast<int>(kGameSeconds / dt);
        const Launch run =
            Run(name, Script(""), "--autoplay --frames " + std::to_string(frames) + " --dt " + std::to_string(dt));
        ASSERT_EQ(run.exitCode, 0);
        const json days = Component(run.dump, "AutoPlayer")["days"];
        ASSERT_TRUE(days.is_array());
        int stolen = 0, ended = 0;
        for (const json& day : days) {
            if (!day["ended"].get<bool>()) continue;
            ++ended;
            EXPECT_TRUE(day["won"].get<bool>()) << "day " << day["day"] << " lost";
            stolen += day["treasuresStolen"].get<int>();
        }
        EXPECT_GE(ended, 3);
        EXPECT_LE(stolen, 1) << "treasures stolen over the first days";
    }
}

// Drawing is for pictures only: a run that draws a frame to a file plays exactly as one that
// draws nothing (no layout from a drawn text's size, no lazy load, no randomness at drawing).
TEST_F(AutoplayDayTest, ARunWithAScreenshotPlaysAsOneWithout) {
    const std::string frames = "--autoplay --frames 5000";
    const auto play = [&](const std::string& name, const std::string& extra) {
        std::filesystem::remove_all(dir / "data");
        const Launch run = Run(name, Script(""), frames + extra);
        EXPECT_EQ(run.exitCode, 0) << name;
        std::string reached;
        std::istringstream log(LogText());
        for (std::string line; std::getline(log, line);)
            if (line.find("Achievement reached") != std::string::npos) reached += line.substr(line.find('[')) + "\n";
        return std::pair{run.dump, reached};
    };
    const auto [plain, plainReached] = play("plain", "");
    ASSERT_TRUE(plain.contains("objects"));
    EXPECT_NE(plainReached, "") << "the run is too short to show an achievement";
    // In the intro, in the first day, at the first day's end.
    for (const int shot : {300, 1500, 2600}) {
        SCOPED_TRACE(shot);
        const std::string name = "shot" + std::to_string(shot);
        const auto [drawn, drawnReached] =
            play(name, " --screenshot " + File(name + ".png") + " --screenshot-frame " + std::to_string(shot));
        EXPECT_TRUE(std::filesystem::exists(File(name + ".png")));
        EXPECT_EQ(drawn["objects"], plain["objects"]);
        EXPECT_EQ(drawn["singletons"], plain["singletons"]);
        EXPECT_EQ(drawnReached, plainReached);
    }
}
