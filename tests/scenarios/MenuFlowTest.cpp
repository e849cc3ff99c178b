// Launches the real game binary headless from the start-up scene, as a player would: the intro
// on the first launch, skipped by a tap, the menu on the next launch with the same save, and
// Play on a fresh save going straight into the first day.
#include "support/GameLaunch.h"

namespace {

using nlohmann::json;
using MenuFlowTest = hamfall::testing::GameLaunch;

TEST_F(MenuFlowTest, TheIntroPlaysOnceAndASkipLeadsToTheMenuForGood) {
    const std::string inIntro = (dir / "in-intro.json").string();
    Launch first = Run("first", "{\"when\": \"ButtonSkipIntro\", \"after\": 1, \"dump\": \"" + inIntro +
                                    "\"}\n"
                                    "{\"after\": 0.1, \"tap\": \"ButtonSkipIntro\"}\n"
                                    "{\"when\": \"MenuScript\", \"after\": 1.5, \"quit\": true}\n");
    ASSERT_EQ(first.exitCode, 0);
    const json intro = Read(inIntro);
    ASSERT_TRUE(intro.is_object());
    EXPECT_EQ(intro["scene"], "_cartoon");
    const json* script = Object(intro, "Intro");
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE((*script)["components"]["IntroScript"]["canRun"].get<bool>());

    ASSERT_TRUE(first.dump.is_object());
    EXPECT_EQ(first.dump["scene"], "_menu");
    EXPECT_EQ(first.dump["singletons"]["GameManager"]["State"], 0) << "MENU once the wipe has gone";
    EXPECT_NE(Object(first.dump, "ButtonPlay"), nullptr);

    Launch second = Run("second", "{\"t\": 0.5, \"quit\": true}\n");
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.dump["scene"], "_menu") << "the intro is not shown again";
}

TEST_F(MenuFlowTest, PlayOnAFreshSaveStartsTheFirstDay) {
    // The intro is seen to its end first: it leads to the menu on its own.
    Launch seen = Run("intro", "{\"when\": \"MenuScript\", \"after\": 0.5, \"quit\": true}\n");
    ASSERT_EQ(seen.exitCode, 0);
    ASSERT_EQ(seen.dump["scene"], "_menu");

    Launch play = Run("play",
                      "{\"when\": \"ButtonPlay\", \"after\": 0.5, \"tap\": \"ButtonPlay\"}\n"
                      "{\"after\": 2.5, \"quit\": true}\n");
    ASSERT_EQ(play.exitCode, 0);
    EXPECT_EQ(play.dump["scene"], "_ingame");
    EXPECT_EQ(play.dump["singletons"]["GameManager"]["dayCount"], 0);
}

}  // namespace
