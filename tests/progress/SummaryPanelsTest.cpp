/*
 * Opens the two end-of-day panels in a menu world and checks what they show, log, pay and save.
 * The fixture gives the game manager a finished day, and the tests change that progress before
 * opening a panel, because the panel reads it while opening. Frames are then stepped by hand in
 * real seconds, since an open summary holds the game's time scale at 0. Results come from the
 * panel's own fields, its labels, the manager and the saved preferences. Tests that loop over
 * cases call TearDown and SetUp between them, so each case meets a fresh world.
 */
#include "engine/AudioClip.h"
#include "engine/AudioSilentBackend.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/PlayerPrefs.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "game/PrefKeys.h"
#include "progress/AchievementManager.h"
#include "progress/GameOverPanel.h"
#include "progress/NextDayPanel.h"

#include "support/MenuUiTest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Vector3;

// The day summaries over a paused day: the menu's interface (4:3, so panels show at scale 1)
// with the tick of the counter, a score line to hide and a day that scored.
class SummaryPanelsTest : public testing::MenuUiTest {
protected:
    // Only y differs between the two places. The tests compare positions exactly, so the score
    // line has to land on the end value and not merely near it.
    static constexpr Vector3 kScoreShown{590, -98, -210};
    static constexpr Vector3 kScoreHidden{590, 50, -210};

    void SetUp() override {
        engine::GamePaths::SetRoot(HAMFALL_SOURCE_DIR);
        MenuUiTest::SetUp();
        // The looping tests run SetUp again on the same fixture object, so ticks from an earlier
        // case have to be dropped here.
        ticks.clear();
        {
            engine::World::BuildScope scope;
            // The clip carries no samples. Run recognises a tick by the clip's name alone, so
            // nothing audible is needed.
            auto tick = std::make_shared<const engine::AudioClip>("SCORE_COUNTER", 30,
                                                                  [] { return engine::AudioClip::Samples{}; });
            audio->soundClips.push_back({"SCORE_COUNTER", std::move(tick), AudioGroup::SFX});
            scoreLine = GameObject::Create("ScoreLabel");
            scoreLine->GetTransform().SetLocalPosition(kScoreShown);
        }
        audio->Awake();  // indexes the clip just added
        Frame();
        gm->SetState(GameState::PLAYING);
        // Day count 4 is the fifth day for the player: the title says day 5, while the analytics
        // event uses the raw 4. The score of 12502 gives 2500 coins, and the 40 addon coins lift
        // the shown total to 2540.
        gm->EditProgress().SetDayCount(4);
        gm->EditProgress().SetDailyScore(12502);
        gm->EditProgress().SetAddonCoins(40);
    }

    // Frames of `dt` real seconds, listening for ticks.
    void Run(double seconds, double dt = 0.01) {
        // The small tolerance absorbs the rounding error of adding dt over and over, which could
        // otherwise buy an extra frame. Run(0.05, 0.05) is exactly one frame.
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            Frame(dt);
            // Voices are looked at after each frame and kept in a set, so a tick that sounds
            // across several frames counts once.
            for (const auto& [voice, v] : engine::Audio::Silent()->Voices())
                if (v.clip && v.clip->Name() == "SCORE_COUNTER") ticks.insert(voice);
        }
    }
    template <class P>
    P* Show(const char* id) {
        // A fatal assertion can't be used in a function that returns a value, so a failed open is
        // recorded here and comes back as null. Callers must assert on the result before using it.
        EXPECT_NE(pm->ShowPanel(id), nullptr);
        GameObject* o = pm->HasActivePanels() ? pm->windowStack.back().panelObject.Get() : nullptr;
        return o ? o->GetComponent<P>() : nullptr;
    }
    // A dead label reads as "?", which fails the comparison instead of crashing the test.
    static std::string Text(const engine::Handle<engine::TextLabel>& label) { return label ? label->Text() : "?"; }
    static float LineZ(const NextDayPanel& p, int i) {
        return p.items[static_cast<std::size_t>(i)]->GetTransform().LocalPosition().z;
    }
    // Taps a button of the panel or the question by name once it has slid in.
    void TapNamed(const char* name) {
        // 0.6 s covers the slide, and the single frame after the tap lets the click be handled.
        // The assertion below leaves only this helper, so a caller with more taps carries on with
        // the next one.
        Run(0.6, 0.05);
        GameObject* o = GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name;
        Tap(ScreenOf(o));
        Run(0.05, 0.05);
    }

    GameObject* scoreLine = nullptr;
    std::set<engine::AudioVoice> ticks;
};

TEST_F(SummaryPanelsTest, CoinsAreAFifthOfTheScoreRoundedToTheNearest) {
    struct Case {
        int score, coins;
    };
    // A fifth of 12502 is 2500.4 and goes down, a fifth of 12503 is 2500.6 and goes up; 12 and 13
    // do the same around 2.5. A whole score divided by five never ends in exactly one half, so
    // there is no tie to settle.
    for (const Case c : {Case{12502, 2500}, Case{12503, 2501}, Case{12, 2}, Case{13, 3}, Case{0, 0}})
        EXPECT_EQ(NextDayPanel::CoinsForScore(c.score), c.coins) << c.score;
}

TEST_F(SummaryPanelsTest, TheSummaryReadsTheDayAndLogsItsCoins) {
    gm->EditProgress().SetDailyLostTreasures(2);
    // The capture has to exist before the panel opens, or lines logged during opening would be
    // missed.
    engine::LogCapture log;
    auto* panel = Show<NextDayPanel>("NextDayPanel");
    ASSERT_NE(panel, nullptr);
    Frame();

    // The daily coins leave out the addon coins; only the last target value adds them, 2500 + 40 =
    // 2540. The target order is lost treasures, balloons, pigs, score, coins.
    EXPECT_EQ(panel->dailyCoins, 2500);
    // Without an achievement manager the balloons and pigs count as none.
    EXPECT_EQ(panel->targetValues, (std::array<int, 5>{2, 0, 0, 12502, 2540}));
    for (const char* line : {"daily score: 12502", "daily coins: 2500", "addon coins: 40", "total coins: 2540",
                             "Analytics event: day4_finished"})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(Text(panel->titleLabel), "stats for day 5/40");
    EXPECT_EQ(gm->GetAddonCoins(), 0) << "the pickups' coins are shown here once";
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    // The score line gets to its hidden place although the time scale is 0, so its move has to run
    // on real time.
    Run(1.1, 0.05);
    EXPECT_EQ(scoreLine->GetTransform().LocalPosition(), kScoreHidden);
}

TEST_F(SummaryPanelsTest, LinesCountOneAfterAnotherInRealTimeWithTicksAndStars) {
    AchievementManager* achievements = nullptr;
    {
        engine::World::BuildScope scope;
        achievements = AchievementManager::Create();
    }
    Frame();
    // The counts are set before Show because the first two lines are checked right after it, with
    // no frame in between.
    achievements->dailyBalloons = 30;
    achievements->dailyDeadPigs = 0;
    gm->EditProgress().SetDailyLostTreasures(0);
    gm->EditProgress().SetDailyScore(1000);
    gm->EditProgress().SetAddonCoins(0);
    auto* panel = Show<NextDayPanel>("NextDayPanel");
    ASSERT_NE(panel, nullptr);

    // No treasure lost: its 0 stands at once and the balloons already count; the rest wait
    // behind the frame.
    EXPECT_EQ(Text(panel->labels[0]), "0");
    EXPECT_EQ(LineZ(*panel, 0), NextDayPanel::kLineShownZ);
    EXPECT_EQ(LineZ(*panel, 1), NextDayPanel::kLineShownZ);
    for (int i = 2; i < NextDayPanel::kLines; ++i) EXPECT_EQ(LineZ(*panel, i), NextDayPanel::kLineHiddenZ) << i;

    Run(0.25);
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "the day stays paused";
    // Halfway through its half second, a count to 30 should be near 15. The wide bounds leave room
    // for frame timing.
    EXPECT_GT(panel->counterValue, 5);
    EXPECT_LT(panel->counterValue, 25);
    EXPECT_EQ(Text(panel->labels[1]), std::to_string(panel->counterValue));
    GameObject* stars = panel->cStars.Get();
    ASSERT_NE(stars, nullptr);
    // The stars are a child of the label being counted and move on to the next counting label, as
    // checked again once the score starts.
    EXPECT_EQ(stars->GetTransform().Parent(), &panel->labels[1]->GetTransform());
    ASSERT_NE(panel->fallingStars.Get(), nullptr);
    EXPECT_TRUE(panel->fallingStars->IsPlaying());
    EXPECT_GT(panel->fallingStars->ParticleCount(), 0) << "the stars fall while the game is paused";

    // The balloons end after half a second; the pigs (none) show 0 at once and the score counts.
    Run(0.3);
    EXPECT_EQ(Text(panel->labels[1]), "30");
    EXPECT_EQ(Text(panel->labels[2]), "0");
    EXPECT_EQ(LineZ(*panel, 3), NextDayPanel::kLineShownZ);
    EXPECT_EQ(LineZ(*panel, 4), NextDayPanel::kLineHiddenZ);
    EXPECT_EQ(stars->GetTransform().Parent(), &panel->labels[3]->GetTransform());

    // About 1.05 s have passed: the balloons and the score took half a second each, so the coins
    // have only just begun. The next 0.6 s carries them past their end at about 1.5 s.
    Run(0.5);
    EXPECT_NE(Text(panel->labels[4]), "200") << "the coins take their own half second";
    Run(0.6);
    const std::vector<std::string> shown = {"0", "30", "0", "1,000", "200"};
    for (int i = 0; i < NextDayPanel::kLines; ++i)
        EXPECT_EQ(Text(panel->labels[static_cast<std::size_t>(i)]), shown[static_cast<std::size_t>(i)]) << i;
    EXPECT_FALSE(panel->fallingStars->IsPlaying());
    // Three lines counted, each ticking at most every 0.06 s.
    EXPECT_GE(ticks.size(), 3u * 4);
    // Half a second holds at most nine ticks spaced 0.06 s apart, so three counted lines give no
    // more than 27. The two lines that stand at 0 add none.
    EXPECT_LE(ticks.size(), 3u * 9);
}

TEST_F(SummaryPanelsTest, TheDaysCoinsArePaidOnceByNextOrAYesToMenuAndNeverByRestart) {
    struct Case {
        const char* name;
        std::vector<const char*> taps;
        bool paid;
    };
    const std::vector<Case> cases = {
        {"next", {"ButtonNext"}, true},
        {"restart", {"ButtonRestartNextDay", "ConfirmYes"}, false},
        {"menu, no", {"ButtonMenuNextDay", "ConfirmNo"}, false},
        {"menu, no then yes", {"ButtonMenuNextDay", "ConfirmNo", "ButtonMenuNextDay", "ConfirmYes"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = gm->GetCoins();
        // A tap may destroy the panel, so it is held by a handle that turns null and not by a raw
        // pointer.
        const engine::Handle<NextDayPanel> panel(Show<NextDayPanel>("NextDayPanel"));
        ASSERT_TRUE(panel);
        for (const char* name : c.taps) TapNamed(name);
        // The payment is the 2500 from the score; the 40 addon coins appear in the panel's total
        // but are not added here.
        const int expected = before + (c.paid ? 2500 : 0);
        EXPECT_EQ(gm->GetCoins(), expected);
        if (NextDayPanel* live = panel.Get(); live && c.paid) {
            live->GiveTheDailyCoins();
            EXPECT_EQ(gm->GetCoins(), expected) << "a second call pays nothing more";
        }
        // The default is the old amount, so a case without payment passes whether or not the key
        // was ever written.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::amountOfCoins.name, before), expected) << "saved";
        TearDown();
        SetUp();
    }
}

TEST_F(SummaryPanelsTest, LeavingTheSummaryBringsTheScoreLineBack) {
    ASSERT_NE(Show<NextDayPanel>("NextDayPanel"), nullptr);
    Run(1.1, 0.05);
    ASSERT_EQ(scoreLine->GetTransform().LocalPosition(), kScoreHidden);
    pm->RemovePanel();
    // The panel needs time to slide out before it is gone, and the score line then gets its own
    // time to return.
    Run(0.6, 0.05);
    EXPECT_EQ(GameObject::Find("NextDayPanel(Clone)"), nullptr);
    Run(1.1, 0.05);
    EXPECT_EQ(scoreLine->GetTransform().LocalPosition(), kScoreShown);
}

TEST_F(SummaryPanelsTest, TheLostDaySaysWhyAndIsPutBackToItsStartAtOnce) {
    struct Case {
        int stolen;
        const char* reason;
    };
    for (const Case c : {Case{8, "All treasures are stolen!\nTry it again,\nyou can do it better!"},
                         Case{3, "Don't let the ship to escape!"}}) {
        SCOPED_TRACE(c.stolen);
        gm->EditProgress().SetStolenTreasures(1);
        gm->EditProgress().SetScore(700);
        // This snapshot of 1 stolen treasure and 700 points is what the panel must restore. The
        // values set afterwards stand for the lost day and have to disappear.
        gm->SaveForRestartDay();
        gm->EditProgress().SetStolenTreasures(c.stolen);
        gm->EditProgress().SetScore(950);
        gm->EditProgress().SetDailyScore(250);
        gm->SetGameOverType(true);
        gm->SetDailyRestarts(0);
        engine::LogCapture log;
        auto* panel = Show<GameOverPanel>("GameOverPanel");
        ASSERT_NE(panel, nullptr);
        Frame();

        // The reason depends on the 8 or 3 stolen treasures of the lost day, yet the manager
        // already holds 1 again. The panel therefore has to choose its text from the count before
        // the restore.
        EXPECT_EQ(Text(panel->label), c.reason);
        EXPECT_EQ(Text(panel->coinLabel), "0");
        EXPECT_EQ(gm->GetStolenTreasures(), 1);
        EXPECT_EQ(gm->GetScore(), 700);
        EXPECT_EQ(gm->GetDailyScore(), 0);
        EXPECT_EQ(gm->GetAddonCoins(), 0);
        EXPECT_FALSE(gm->GetGameOverType());
        EXPECT_EQ(gm->GetDailyRestarts(), 0) << "the restart button counts the restart";
        EXPECT_TRUE(log.Contains("Analytics event: day4_failed"));
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace hamfall
