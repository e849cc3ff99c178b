// Launches the real game binary headless from the start-up scene, as a player would: the intro
// on the first launch, skipped by a tap, the menu on the next launch with the same save, and
// Play on a fresh save going straight into the first day.
#include "game/PrefKeys.h"
#include "support/PlayedLaunch.h"

#include <filesystem>

namespace {

using nlohmann::json;
using MenuFlowTest = hamfall::testing::PlayedLaunch;
using hamfall::PrefKeys;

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

// Esc in the menu goes back a level at a time and, on the first, asks before quitting: no keeps
// the menu, yes ends the game at once (the script's later lines never run).
TEST_F(MenuFlowTest, EscGoesBackALevelAndAsksBeforeQuitting) {
    Prepare({{PrefKeys::veryFirstRun, 1}, {PrefKeys::lastDay.name, 2}});
    Launch esc = Run("esc", Script(R"({"when": "ButtonPlay", "after": 2, "tap": "ButtonPlay"}
{"after": 1, "tap": "MenuButtonNew"}
{"after": 1, "key": "escape"}
{"after": 1, "dump": "@second.json"}
{"after": 0.1, "key": "escape"}
{"after": 1, "dump": "@first.json"}
{"after": 0.1, "key": "escape"}
{"after": 1, "dump": "@asked.json"}
{"after": 0.1, "tap": "ConfirmNo"}
{"after": 1, "dump": "@stayed.json"}
{"after": 0.1, "key": "escape"}
{"after": 1, "tap": "ConfirmYes"}
{"after": 5, "dump": "@late.json"}
)"));
    ASSERT_EQ(esc.exitCode, 0);
    // The menu's buttons are named after their classes.
    const auto enabled = [](const json& dump, const char* name) {
        return ComponentOf(dump, name, name).value("buttonEnabled", false);
    };
    const json second = Read(File("second.json")), first = Read(File("first.json"));
    ASSERT_TRUE(second.is_object());
    ASSERT_TRUE(first.is_object());
    EXPECT_TRUE(enabled(second, "MenuButtonContinue")) << "back from the new game's level";
    EXPECT_FALSE(enabled(second, "MenuButtonNewStart"));
    EXPECT_TRUE(enabled(first, "ButtonPlay")) << "back to the first level";
    EXPECT_FALSE(enabled(first, "MenuButtonContinue"));
    EXPECT_EQ(Object(first, "ConfirmYes"), nullptr) << "no question on the way back";

    const json question = Read(File("asked.json"));
    ASSERT_TRUE(question.is_object());
    ASSERT_NE(Object(question, "ConfirmYes"), nullptr) << "the question is up";
    bool quitText = false;
    for (const json& o : question["objects"])
        if (o["components"].contains("TextLabel") && o["components"]["TextLabel"].value("text", "") == "Quit the game?")
            quitText = true;
    EXPECT_TRUE(quitText);

    const json stayed = Read(File("stayed.json"));
    ASSERT_TRUE(stayed.is_object());
    EXPECT_EQ(stayed["scene"], "_menu");
    EXPECT_EQ(Object(stayed, "ConfirmYes"), nullptr) << "no: the question went and the game stayed";
    EXPECT_TRUE(enabled(stayed, "ButtonPlay"));
    EXPECT_FALSE(std::filesystem::exists(File("late.json"))) << "yes quits before the script's last line";
    EXPECT_NE(LogText().find("Quitting from the main menu"), std::string::npos);
}

}  // namespace
