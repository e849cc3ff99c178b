// A newcomer's first session and a returning player's, played through the real binary with taps
// by object name: intro, menu, the first day with its offers, pause, options, credits, the way
// back to the menu, Continue and a restart of the day.
#include "engine/PlayerPrefs.h"
#include "game/PrefKeys.h"

#include "support/GameLaunch.h"

#include <filesystem>
#include <string>

namespace {

using nlohmann::json;

// Turns one long script per test into a single launch of the game, then checks the JSON dumps that
// the script wrote along the way. Script points the "@" file names into the test's folder, and
// Read and File bring those dumps back once Run has returned. Store opens the saved preferences
// from the test process, to seed them before a launch or to inspect them after it, so it must not
// overlap a Run. The small accessors pick the game state, spawner, panel stack and label texts out
// of a dump.
class NewcomerPlayTest : public hamfall::testing::GameLaunch {
protected:
    // Writes `text` with every "@" replaced by this test's folder.
    std::string Script(std::string text) const {
        // The search resumes past the inserted folder, so an "@" in the folder's own path is not
        // replaced again, which would never end. With the folder /tmp/a, "@x" at 0 becomes
        // "/tmp/a/x" and the next search starts at 6, on the added slash.
        for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + dir.string().size()))
            text.replace(at, 1, dir.string() + "/");
        return text;
    }
    // The store as the game left it.
    template <class Read>
    void Store(Read read) const {
        // A failed open leaves only Store: the callback is skipped, but the calling test carries
        // on.
        ASSERT_TRUE(engine::PlayerPrefs::Open((dir / "data" / engine::PlayerPrefs::kFileName).string()));
        // An ASSERT that fails inside the callback returns from the callback alone, so Close still
        // runs.
        read();
        engine::PlayerPrefs::Close();
    }
    // Returns a reference into the dump, which must outlive it. On a const json, operator[] adds
    // nothing and needs the key to be present.
    static const json& Game(const json& dump) { return dump["singletons"]["GameManager"]; }
    static const json& Spawner(const json& dump) { return dump["singletons"]["Spawn"]; }
    // Returned by value, so the stack stays usable after the dump is gone.
    static json Stack(const json& dump) { return dump["singletons"]["PanelManager"]["windowStack"]; }
    static bool ShowsText(const json& dump, const std::string& text) {
        // dump() without an indent writes no space after the colon, which this pattern relies on.
        // The closing quote makes it match a whole label: "DAY 1" does not match "DAY 10". Text
        // that JSON escapes, such as a quote, would have to be passed in escaped.
        return dump.dump().find("\"text\":\"" + text + "\"") != std::string::npos;
    }
};

TEST_F(NewcomerPlayTest, AFirstSessionFromTheIntroThroughTheFirstDayAndBackToTheMenu) {
    const Launch run = Run("newcomer", Script(R"({"when": "ButtonSkipIntro", "after": 2, "dump": "@intro.json"}
{"after": 0.1, "tap": "ButtonSkipIntro"}
{"when": "MenuScript", "after": 2, "dump": "@menu.json"}
{"after": 0.1, "tap": "ButtonPlay"}
{"when": "help_controls", "after": 1.5, "tap": "ButtonOK"}
{"when": "ConfirmPanelGun", "after": 1.5, "tap": "ConfirmNo"}
{"when": "StamoraPanel", "after": 1.5, "tap": "ButtonClose"}
{"after": 2.0, "dump": "@day1.json"}
{"after": 1.0, "tap": "ButtonPause"}
{"when": "PausePanel", "after": 1, "dump": "@paused.json"}
{"after": 0.1, "tap": "ButtonOptions"}
{"when": "OptionsPanel", "after": 1, "drag": {"from": "MusicKnob", "to": [1180, 826], "duration": 0.3}}
{"after": 0.5, "tap": "ControlMode1"}
{"after": 0.5, "tap": "BloodSwitch"}
{"after": 0.5, "dump": "@options.json"}
{"after": 0.1, "tap": "ButtonOK"}
{"after": 1.5, "tap": "ButtonCredits"}
{"when": "CreditsPanel", "after": 4, "dump": "@credits.json"}
{"after": 0.1, "tap": "ButtonOK"}
{"after": 1.5, "tap": "ButtonBackToGame"}
{"after": 2, "dump": "@resumed.json"}
{"after": 0.5, "tap": "ButtonPause"}
{"when": "PausePanel", "after": 1, "tap": "ButtonMenu"}
{"when": "ConfirmPanel", "after": 1, "tap": "ConfirmYes"}
{"when": "MenuScript", "after": 2.5, "quit": true}
)"));
    // Stops here on a failed run, since the dumps read below may then not have been written.
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Read(File("intro.json"))["scene"], "_cartoon") << "a first launch shows the intro";
    const json menu = Read(File("menu.json"));
    EXPECT_EQ(menu["scene"], "_menu");
    EXPECT_EQ(Game(menu)["State"], 0);

    // Play on a fresh save starts the first day at once; its help and the gun offer come first.
    const json day = Read(File("day1.json"));
    ASSERT_EQ(day["scene"], "_ingame");
    EXPECT_EQ(Game(day)["dayCount"], 0);
    EXPECT_EQ(Game(day)["State"], 2);
    EXPECT_EQ(Spawner(day)["currentPlayState"], 1);
    EXPECT_TRUE(ShowsText(day, "DAY 1"));
    // dayCount starts at zero and the label at one, so count 0 shows as day 1. The score is padded
    // to eight digits.
    EXPECT_TRUE(ShowsText(day, "Day 1/40    SCORE: 00000000"));

    const json paused = Read(File("paused.json"));
    // Compares the whole stack in order, oldest panel first, so a leftover or extra panel fails
    // too.
    EXPECT_EQ(Stack(paused), json::array({"PausePanel"}));
    EXPECT_EQ(paused["timeScale"], 0.0);
    const float pausedAt = Spawner(paused)["elapsedTime"].get<float>();

    // The blood switch acts at once; the other options when OK is pressed.
    const json options = Read(File("options.json"));
    EXPECT_EQ(Stack(options), json::array({"PausePanel", "OptionsPanel"}));
    EXPECT_EQ(Game(options)["violence"], 1);
    // The dump is taken after the tap on ControlMode1 but before ButtonOK, so the old value still
    // stands; the credits dump, taken after OK, shows it changed.
    EXPECT_EQ(Game(options)["defaultControl"], false);
    const json credits = Read(File("credits.json"));
    EXPECT_EQ(Stack(credits), json::array({"PausePanel", "CreditsPanel"}));
    EXPECT_EQ(Game(credits)["defaultControl"], true);
    // Exact float equality is intended: a clock that has not moved is written and read back as the
    // same number.
    EXPECT_EQ(Spawner(credits)["elapsedTime"].get<float>(), pausedAt) << "day time stands still in the panels";

    const json resumed = Read(File("resumed.json"));
    EXPECT_TRUE(Stack(resumed).empty());
    EXPECT_EQ(Game(resumed)["State"], 2);
    EXPECT_EQ(resumed["timeScale"], 1.0);
    // The dump comes 2 after the tap on ButtonBackToGame; asking for more than 1 leaves room for
    // the panel to close.
    EXPECT_GT(Spawner(resumed)["elapsedTime"].get<float>(), pausedAt + 1);

    EXPECT_EQ(run.dump["scene"], "_menu") << "\"Main Menu?\" answered yes";
    // The game has exited by now, so these values show what was really saved, not just what it
    // held in memory.
    Store([] {
        using hamfall::PrefKeys;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::gunPractice), 1) << "the offer answered no";
        EXPECT_EQ(engine::PlayerPrefs::GetInt("help_controls"), 1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::defaultControl.name), 1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::violence.name), 1);
        EXPECT_NEAR(engine::PlayerPrefs::GetFloat(PrefKeys::musicVolume.name), 0.45, 0.1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::veryFirstRun), 1);
    });
}

// A player at the third day: Continue resumes the saved day (after the day's shop), leaving it
// for the menu keeps it, and a restart takes the day back to its start.
TEST_F(NewcomerPlayTest, ContinueResumesTheSavedDayAndARestartReturnsToItsStart) {
    // No launch has made the data folder yet, and Store opens its file inside it.
    std::filesystem::create_directories(dir / "data");
    Store([] {
        using hamfall::PrefKeys;
        // Marks the intro as seen, so the script can begin by waiting for the menu.
        engine::PlayerPrefs::SetInt(PrefKeys::veryFirstRun, 1);
        engine::PlayerPrefs::SetInt(PrefKeys::lastDay.name, 2);
        engine::PlayerPrefs::SetInt(PrefKeys::lastScore.name, 4200);
        engine::PlayerPrefs::SetInt(PrefKeys::arrowAmount[1].name, 7);
        // Help panels already marked as shown do not come up, and the script has no taps to close
        // them.
        for (const char* panel : PrefKeys::helpPanels) engine::PlayerPrefs::SetInt(panel, 1);
        for (const char* flag : {PrefKeys::gunPractice, PrefKeys::arrowShopOnDay2})
            engine::PlayerPrefs::SetInt(flag, 1);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
    });
    // Goes through Continue twice, with a return to the menu between, so the second dump shows
    // that leaving the day kept it. The restart passes through the arrow shop again before the
    // last dump.
    const Launch run = Run("returning", Script(R"({"when": "MenuScript", "after": 2, "tap": "ButtonPlay"}
{"after": 1.5, "tap": "MenuButtonContinue"}
{"when": "ArrowShopPanel", "after": 1.5, "tap": "ButtonBack"}
{"when": "Spawner", "after": 5, "dump": "@day3.json"}
{"after": 0.1, "tap": "ButtonPause"}
{"when": "PausePanel", "after": 1, "tap": "ButtonMenu"}
{"when": "ConfirmPanel", "after": 1, "tap": "ConfirmYes"}
{"when": "MenuScript", "after": 2, "tap": "ButtonPlay"}
{"after": 1.5, "tap": "MenuButtonContinue"}
{"when": "ArrowShopPanel", "after": 1.5, "tap": "ButtonBack"}
{"when": "Spawner", "after": 5, "dump": "@again.json"}
{"after": 0.1, "tap": "ButtonPause"}
{"when": "PausePanel", "after": 1, "tap": "ButtonRestart"}
{"when": "ConfirmPanel", "after": 1, "tap": "ConfirmYes"}
{"when": "ArrowShopPanel", "after": 1.5, "tap": "ButtonBack"}
{"after": 4, "dump": "@restarted.json"}
{"after": 0.1, "quit": true}
)"));
    ASSERT_EQ(run.exitCode, 0);
    for (const char* file : {"day3.json", "again.json"}) {
        const json day = Read(File(file));
        ASSERT_EQ(day["scene"], "_ingame") << file;
        EXPECT_EQ(Game(day)["dayCount"], 2) << file;
        EXPECT_EQ(Game(day)["score"], 4200) << file;
        EXPECT_EQ(Game(day)["ammunition"][1], 7) << file;
        EXPECT_EQ(Spawner(day)["currentPlayState"], 1) << file;
        EXPECT_TRUE(ShowsText(day, "Day 3/40    SCORE: 00004200")) << file;
    }
    // The temporary json lives until the end of this statement, and get copies the number out
    // before then.
    const float before = Spawner(Read(File("again.json")))["elapsedTime"].get<float>();
    const json restarted = Read(File("restarted.json"));
    EXPECT_EQ(Game(restarted)["dayCount"], 2);
    EXPECT_EQ(Game(restarted)["dailyRestarts"], 1);
    EXPECT_EQ(Game(restarted)["score"], 4200);
    EXPECT_EQ(Game(restarted)["ammunition"], Game(restarted)["_ammoAmount"]) << "the restart point";
    EXPECT_EQ(Spawner(restarted)["currentPlayState"], 1);
    // The restarted day is dumped 4 after its shop is left. Had the clock carried on from the
    // earlier dump, it would read at least as much as before.
    EXPECT_LT(Spawner(restarted)["elapsedTime"].get<float>(), before) << "the day runs from its start again";
}

}  // namespace
