/*
 * Drives the game manager through the life of a day: starting, finishing, restarting, leaving for
 * the menu and pausing. Time moves only when a test steps the world, in frames of 0.05 s, so each
 * wipe or fade is checked at a known point of its course. A wipe has to close before the day is
 * set up or a scene loaded, and a pause ends only after the dimming mask has faded out. What a day
 * saves is read back after the store has been reopened, so a value held only in memory does not
 * pass.
 */
#include "game/GameManager.h"

#include "ads/AdManager.h"
#include "ads/MobileAdsSdk.h"
#include "engine/CutoffMesh.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/BackgroundManager.h"
#include "game/MaskTemplates.h"
#include "game/PrefKeys.h"

#include "support/ScriptedAds.h"
#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace hamfall {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::World;

// The arrow type as a plain index, for the ammunition list and the arrowAmount preference keys.
constexpr int kNormal = static_cast<int>(ArrowTypes::normal);

// A real store in a fresh folder, a manager, and the scene's centre.
class DayCycleTest : public testing::WorldTest {
protected:
    // The store is opened before the manager is created. If that fails, the assertion leaves SetUp
    // early and googletest does not run the test body, so no test meets a null gm.
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-day");
        ASSERT_TRUE(store->Opened());
        // The dimming mask becomes a child of this object, and the wipe appears at its x and y, so
        // the tests expect 1024 and 768 again.
        anchor = GameObject::Create("Anchor_MC");
        anchor->GetTransform().SetPosition({1024, 768, 0});
        gm = GameManager::Create();
    }
    // The reverse of SetUp: the world is torn down while the store is still open, and the store
    // goes last.
    void TearDown() override {
        WorldTest::TearDown();
        store.reset();
    }

    // Real seconds in frames of 0.05 s, whatever the time scale.
    static void Seconds(double s) {
        // Adding 0.05 again and again can end a hair below s, which would run one frame too many;
        // the slack of 1e-9 prevents that. Seconds(0.6) is thus 12 frames.
        for (double t = 0; t < s - 1e-9; t += 0.05) World::Get().Step(0.05);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(0.05);
    }
    // The object must carry a CutoffMesh, as the masks do; the component is used without a null
    // check.
    engine::Material& Material(GameObject* o) { return o->GetComponent<engine::CutoffMesh>()->GetMaterial(); }
    // A failed ASSERT returns from this helper only. The calling test goes on, though it is marked
    // as failed.
    void Reopen() { ASSERT_TRUE(store->Reopen()); }

    std::unique_ptr<testing::TempStore> store;
    GameObject* anchor = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(DayCycleTest, TheManagerBringsItsMasksPatternsAndFirstDayLength) {
    ASSERT_NE(gm->GetMask(), nullptr);
    ASSERT_NE(gm->Masks()->GetBlackMask(), nullptr);
    EXPECT_EQ(gm->GetMask()->Path(), kDimMaskPath);
    EXPECT_EQ(gm->Masks()->GetBlackMask()->Path(), kBlackMaskPath);
    // Asked twice, the manager must hand out the same mask template, not a new one for each call.
    EXPECT_EQ(gm->GetMask(), gm->GetMask());
    EXPECT_EQ(gm->Masks()->GetCutoffTextureNames(), engine::CutoffMesh::PatternNames());
    EXPECT_FALSE(gm->Masks()->GetCutoffTextureNames().empty());
    EXPECT_FLOAT_EQ(gm->GetInitialDayLength(), GameManager::kDefaultInitialDayLength);
}

// With a first day of 30 s each later day adds 1.8 s: day 20 gives 30 + 20 × 1.8 = 66 and day 39
// gives 100.2. From day 40 on the length is a flat 120, where the line would have given 102.
TEST_F(DayCycleTest, DayLengthGrowsByDayAndTheFinalBattleLastsTwoMinutes) {
    gm->SetInitialDayLength(30);
    const struct {
        int day;
        float length;
    } cases[] = {{0, 30}, {1, 31.8f}, {20, 66}, {39, 100.2f}, {40, 120}, {41, 120}, {60, 120}};
    for (const auto& c : cases) {
        gm->EditProgress().SetDayCount(c.day);
        EXPECT_NEAR(gm->GetDayLength(), c.length, 1e-4) << "day " << c.day;
    }
}

TEST_F(DayCycleTest, WipePatternIndexRoundsHalvesToEvenThenWraps) {
    const struct {
        float r;
        int count;
        int index;
    } cases[] = {{0, 4, 0},     {0.04f, 4, 0}, {0.05f, 4, 0}, {0.06f, 4, 1}, {0.15f, 4, 2}, {0.25f, 4, 2},
                 {0.35f, 4, 0}, {0.7f, 4, 3},  {1, 4, 2},     {1, 3, 1},     {0.5f, 1, 0},  {0.5f, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::WipePatternIndex(c.r, c.count), c.index) << "r " << c.r << " of " << c.count;
}

TEST_F(DayCycleTest, StartTheDayClosesAWipeInRealTimeThenSetsTheDayUp) {
    const int count = static_cast<int>(gm->Masks()->GetCutoffTextureNames().size());
    // Fixes the one random number, so the pattern expected below can be worked out with
    // WipePatternIndex(0.25f, count).
    engine::Random::Script({0.25f});
    auto* background = GameObject::Create("BackgroundManager")->AddComponent<BackgroundManager>();
    Frames(1);  // the scene's first start sets day 0 up and opens it
    Seconds(0.2);
    ASSERT_EQ(gm->GetState(), GameState::PLAYING);
    engine::Time::SetTimeScale(0);  // a paused game must not hold the wipe

    gm->StartTheDay();
    EXPECT_EQ(gm->GetState(), GameState::TRANSITION);
    GameObject* black = gm->Masks()->GetTheBlackMask().Get();
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->GetTransform().Position(), (engine::Vector3{1024, 768, -350}));
    EXPECT_EQ(black->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(black->SurvivesSceneLoads());
    EXPECT_EQ(
        black->GetComponent<engine::CutoffMesh>()->Pattern(),
        gm->Masks()->GetCutoffTextureNames()[static_cast<std::size_t>(GameManager::WipePatternIndex(0.25f, count))]);
    // The open end of the wipe: fully transparent with the cutoff at 1. Closing runs both the
    // other way, to alpha 1 and cutoff 0.
    EXPECT_FLOAT_EQ(Material(black).GetColor("_Color").a, 0);
    EXPECT_FLOAT_EQ(Material(black).GetFloat("_Cutoff"), 1);

    Seconds(0.6);
    // Halfway at 0.6 s means a wipe of 1.2 s. One frame is 0.05 / 1.2, about 0.042 of it, so the
    // tolerance of 0.06 allows for being one frame early or late.
    EXPECT_NEAR(Material(black).GetColor("_Color").a, 0.5f, 0.06f);
    EXPECT_NEAR(Material(black).GetFloat("_Cutoff"), 0.5f, 0.06f);
    EXPECT_EQ(gm->GetState(), GameState::TRANSITION) << "the day is set up only under the closed wipe";

    gm->EditProgress().SetDayCount(5);  // a day in another world, to see the set-up happen
    // Together with the 0.6 s above this makes 1.3 s, just past the end of the wipe, so the set-up
    // has run and has read the new day count.
    Seconds(0.7);
    EXPECT_EQ(background->currentBgIndex, BackgroundManager::DefaultWorldForDay(5));
    EXPECT_NE(gm->GetState(), GameState::TRANSITION);
}

TEST_F(DayCycleTest, StartTheDayClearsTheGarbageUnderTheWipe) {
    const char* tags[] = {"complexroot", "pig",   "treasure",   "arrow",    "bosspig",
                          "fly",         "demon", "mightyhand", "finalboss"};
    // Handles turn false once their object is destroyed, where plain pointers would be left
    // dangling and could not be tested.
    std::vector<engine::Handle<GameObject>> garbage;
    for (const char* tag : tags) {
        GameObject* o = GameObject::Create(tag);
        o->SetTag(tag);
        garbage.emplace_back(o);
    }
    GameObject* keeper = GameObject::Create("balloon");
    keeper->SetTag("balloon");
    engine::Handle<GameObject> kept = keeper;
    gm->StartTheDay();
    Seconds(0.6);
    for (const auto& g : garbage) EXPECT_TRUE(g) << "not before the wipe has closed";
    // 1.4 s in all, past the 1.2 s wipe: the tagged objects are gone, while the balloon, whose tag
    // is not in the list, stays.
    Seconds(0.8);
    for (const auto& g : garbage) EXPECT_FALSE(g);
    EXPECT_TRUE(kept);
}

// The log line comes from StartTheDay itself, before any frame. The event is looked for after two
// frames, when it must not have come, and after four, when it must have come exactly once.
TEST_F(DayCycleTest, AfterDayStartIsRaisedThreeFramesAfterTheDayStarts) {
    int raised = 0;
    gm->AfterDayStart().Subscribe([&] { ++raised; });
    engine::LogCapture log;
    gm->StartTheDay();
    EXPECT_TRUE(log.Contains("GM: day started: 0"));
    Frames(2);
    EXPECT_EQ(raised, 0);
    Frames(2);
    EXPECT_EQ(raised, 1);
}

TEST_F(DayCycleTest, HideBlackMaskWithoutAMaskCallsBackAtOnce) {
    ASSERT_FALSE(gm->Masks()->GetTheBlackMask());
    int called = 0;
    // No frame is stepped here, so the callback has to run inside the call itself.
    gm->HideBlackMask([&] { ++called; });
    EXPECT_EQ(called, 1);
    gm->HideBlackMask(nullptr);  // no callback is no fault
}

TEST_F(DayCycleTest, HideBlackMaskWipesTheMaskAwayThenCallsBack) {
    // The load serves here to put a black mask up; its closing wipe has not had a frame yet when
    // the hiding begins.
    gm->LoadLevel("_nowhere_");
    engine::Handle<GameObject> black = gm->Masks()->GetTheBlackMask();
    ASSERT_TRUE(black);
    int called = 0;
    gm->HideBlackMask([&] { ++called; });
    // Hiding starts from the closed position at once, wherever the mask stood, so the opening wipe
    // runs its full course.
    EXPECT_FLOAT_EQ(Material(black.Get()).GetColor("_Color").a, 1);
    EXPECT_FLOAT_EQ(Material(black.Get()).GetFloat("_Cutoff"), 0);
    Seconds(0.65);
    EXPECT_EQ(called, 0);
    EXPECT_NEAR(Material(black.Get()).GetFloat("_Cutoff"), 0.5f, 0.06f);
    // 1.4 s in all. The callback has come once, and both the object and the manager's handle to it
    // are gone, so a later HideBlackMask would take the path without a mask.
    Seconds(0.75);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(black);
    EXPECT_FALSE(gm->Masks()->GetTheBlackMask());
}

TEST_F(DayCycleTest, LoadLevelWipesThenLoadsTheSceneKeepingTheMask) {
    int built = 0;
    engine::SceneManager::Register("_daytest_menu", [&] { ++built; });
    // Left from a paused day: the dimming mask is up when the player leaves.
    gm->PauseGame();
    ASSERT_TRUE(gm->IsMaskOnScreen());
    // With two holders a single release would leave the mask up. LoadLevel must drop the count to
    // 0 whatever it was, and set time running again.
    gm->ShowMask();  // a second holder
    gm->LoadLevel("_daytest_menu");
    EXPECT_EQ(gm->Masks()->GetMaskCounter(), 0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(gm->GetState(), GameState::TRANSITION);
    engine::Handle<GameObject> black = gm->Masks()->GetTheBlackMask();
    ASSERT_TRUE(black);
    // At 1.2 s the scene must not have been built yet; the next 0.2 s carries the wipe past its
    // end and the load follows.
    Seconds(1.2);
    EXPECT_EQ(built, 0);
    Seconds(0.2);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "_daytest_menu");
    EXPECT_TRUE(black) << "the wipe stays over the new scene until it hides it";
    EXPECT_FLOAT_EQ(Material(black.Get()).GetColor("_Color").a, 1);
    // The dimming mask went with the old scene: nothing waits on it in the new one.
    EXPECT_FALSE(gm->IsMaskOnScreen());
    EXPECT_FALSE(gm->Masks()->GetTheMask());
}

TEST_F(DayCycleTest, LoadingTheDaySceneCountsAsADayStart) {
    engine::SceneManager::Register("_ingame", [] {});
    int raised = 0;
    gm->AfterDayStart().Subscribe([&] { ++raised; });
    // The scene is loaded directly, without StartTheDay, and the event still has to come once
    // within four frames.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("_ingame"));
    Frames(4);
    EXPECT_EQ(raised, 1);
}

TEST_F(DayCycleTest, NextDayAddsTheDaysScoreGoesOnAndSaves) {
    gm->EditProgress().SetScore(1000);
    gm->EditProgress().SetDailyScore(250);
    gm->EditProgress().SetDailyLostTreasures(2);
    gm->EditProgress().SetScoreMultiplier(3);
    gm->EditProgress().SetBalloonsInARow(7);
    gm->EditProgress().SetDayCount(4);
    // The daily score moves into the total, 1000 + 250 = 1250, the day goes from 4 to 5, and the
    // streak and multiplier start afresh.
    gm->NextDay();
    EXPECT_EQ(gm->GetScore(), 1250);
    EXPECT_EQ(gm->GetDailyScore(), 0);
    EXPECT_EQ(gm->GetDailyLostTreasures(), 0);
    EXPECT_EQ(gm->GetDayCount(), 5);
    EXPECT_FLOAT_EQ(gm->GetScoreMultiplier(), 1);
    EXPECT_EQ(gm->GetBalloonsInARow(), 0);
    EXPECT_EQ(gm->GetState(), GameState::TRANSITION);
    Reopen();
    // The fallback of -1 cannot be mistaken for a saved value, so a key that was never written
    // shows up as a failure.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::lastDay.name, -1), 5);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::lastScore.name, -1), 1250);
}

// Traced through: 12 arrows at the restart point plus 10 bought give 22, and the shots fired in
// between come back. Of 3 stolen treasures at the restart point one was bought back, which leaves
// 2. Flies take the larger of the restart point and the present number: 4 against 2, later 9
// against 4.
TEST_F(DayCycleTest, RestartReturnsToTheRestartPointButNeverTakesFliesOrBoughtTreasures) {
    gm->EditProgress().SetScore(500);
    gm->SetNumberOfFlies(4);
    gm->EditProgress().SetStolenTreasures(3);
    gm->EditProgress().SetArrowCount(kNormal, 12);
    gm->SaveArrows();  // the day start's restart point
    gm->EditProgress().SetScore(900);
    gm->EditProgress().SetDailyScore(400);
    gm->EditProgress().SetBalloonsInARow(6);
    gm->EditProgress().SetScoreMultiplier(2);
    gm->EditProgress().SetArrowCount(kNormal, 7);
    gm->AddToBoughtArrows(kNormal, 10);
    gm->SetNumberOfFlies(2);  // fewer than at the start: restored
    gm->EditProgress().SetStolenTreasures(5);
    gm->RemoveOnePig();  // bought back during the day...
    // RemoveOnePig changes the running day; this call takes the treasure out of the restart point
    // too, which is why the restart does not bring it back.
    gm->RemoveOnePigFromSaved();

    gm->RestartDay(true);
    EXPECT_EQ(gm->GetScore(), 500);
    EXPECT_EQ(gm->GetDailyScore(), 0);
    EXPECT_EQ(gm->GetBalloonsInARow(), 0);
    EXPECT_FLOAT_EQ(gm->GetScoreMultiplier(), 1);
    EXPECT_EQ(gm->GetFlies(), 4);
    EXPECT_EQ(gm->GetStolenTreasures(), 2) << "...stays bought back";
    EXPECT_EQ(gm->GetAmmunition()[kNormal], 22);
    EXPECT_NE(gm->GetState(), GameState::TRANSITION) << "a delayed start leaves the start to the caller";

    gm->SetNumberOfFlies(9);  // more than the restart point: kept
    gm->RestartDay();
    EXPECT_EQ(gm->GetFlies(), 9);
    EXPECT_EQ(gm->GetState(), GameState::TRANSITION);
    Reopen();
    // Still 22 after a second restart: the 10 bought arrows are not added again.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::arrowAmount[kNormal].name, -1), 22);
}

TEST_F(DayCycleTest, LeavingForTheMenuSavesWhatEachPanelSaves) {
    engine::SceneManager::Register("_menu", [] {});
    // Writes a known day to the store before each case, so a value left by the case before cannot
    // pass for a new save. The changes after SavePrefs are what the ways of leaving treat
    // differently.
    const auto startDay = [&] {
        gm->EditProgress().SetDayCount(6);
        gm->EditProgress().SetScore(1000);
        gm->EditProgress().SetArrowCount(kNormal, 12);
        gm->SaveArrows();
        gm->SavePrefs();
        gm->EditProgress().SetDailyScore(300);
        gm->EditProgress().SetArrowCount(kNormal, 4);
        gm->AddToBoughtArrows(kNormal, 10);
    };
    // Plain functions, not member-function pointers: g++ 12's UBSan miscompiles a call through
    // a member pointer read from a constant table (a false alignment and vptr report).
    const struct {
        const char* name;
        void (*leave)(GameManager&);
        // The values expected in the store. A won day moves on and adds its score, 1000 + 300. A
        // lost day keeps day and score, with the 4 arrows left. A running day goes back to its
        // restart point: 12 arrows plus 10 bought.
        int day;
        int score;
        int arrows;
    } cases[] = {
        {"won day", [](GameManager& g) { g.LeaveFinishedDayForMenu(); }, 7, 1300, 4},
        {"lost day", [](GameManager& g) { g.LeaveLostDayForMenu(); }, 6, 1000, 4},
        {"running day", [](GameManager& g) { g.LeaveRunningDayForMenu(); }, 6, 1000, 22},
    };
    for (const auto& c : cases) {
        startDay();
        c.leave(*gm);
        EXPECT_EQ(gm->GetState(), GameState::TRANSITION) << c.name;
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::lastDay.name, -1), c.day) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::lastScore.name, -1), c.score) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::arrowAmount[kNormal].name, -1), c.arrows) << c.name;
        Seconds(1.4);
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "_menu") << c.name;
        // Opens the wipe again and waits for its end, so the next case starts without a black mask
        // on screen.
        gm->HideBlackMask(nullptr);
        Seconds(1.4);
    }
}

// The mask counter is the number of panels holding the mask. Only the release that brings it to 0
// starts the fade-out, and the state and time scale come back when that fade has ended, not when
// ResumeGame is called.
TEST_F(DayCycleTest, PauseDimsAndStopsTimeAndTheLastPanelRestoresBoth) {
    gm->SetState(GameState::PLAYING);
    engine::Time::SetTimeScale(1);
    gm->PauseGame();
    EXPECT_EQ(gm->GetState(), GameState::PAUSED);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_EQ(gm->Masks()->GetMaskCounter(), 1);
    EXPECT_TRUE(gm->IsMaskOnScreen());
    engine::Handle<GameObject> dim = gm->Masks()->GetTheMask();
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->GetTransform().Parent(), &anchor->GetTransform());
    EXPECT_FLOAT_EQ(dim->GetTransform().Position().z, -250);
    Seconds(0.6);
    EXPECT_NEAR(Material(dim.Get()).GetColor("_Color").a, 0.7f, 1e-4) << "fades in in real time";

    gm->PauseGame();  // already paused: nothing
    EXPECT_EQ(gm->Masks()->GetMaskCounter(), 1);
    gm->ShowMask();  // a nested panel shares the mask
    EXPECT_EQ(gm->Masks()->GetMaskCounter(), 2);
    EXPECT_EQ(gm->Masks()->GetTheMask().Get(), dim.Get());

    gm->HideMask();
    EXPECT_EQ(gm->Masks()->GetMaskCounter(), 1);
    Seconds(0.6);
    EXPECT_TRUE(dim);
    EXPECT_EQ(gm->GetState(), GameState::PAUSED);

    gm->ResumeGame();
    EXPECT_TRUE(gm->IsMaskOnScreen()) << "still fading out";
    EXPECT_EQ(gm->GetState(), GameState::PAUSED);
    Seconds(0.6);
    EXPECT_FALSE(dim);
    EXPECT_FALSE(gm->IsMaskOnScreen());
    EXPECT_EQ(gm->GetState(), GameState::PLAYING);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
}

// Focus lost while an ad has stilled the game: the pause panel opens over the ad, the ad's close
// leaves play stopped behind it, and resuming starts play at the speed the ad found.
TEST_F(DayCycleTest, APauseThatBeginsUnderAnAdKeepsThePlayStillUntilResumed) {
    testing::ReadyAds ads;
    Orvane::AdManagement::AdManager* m = ads.Start();
    Seconds(0.1);
    gm->SetState(GameState::PLAYING);
    engine::Time::SetTimeScale(1);
    m->ShowRewarded();
    ASSERT_FLOAT_EQ(engine::Time::TimeScale(), 0);
    // The time scale is already 0 when this pause begins. Had the pause kept that as the speed to
    // go back to, resuming would leave play frozen; the last check wants 1.
    gm->PauseGame();
    m->OnApplicationFocus(true);
    ASSERT_TRUE(Orvane::AdManagement::MobileAdsSdk::PressSkip());
    Seconds(0.2);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0) << "the pause panel is still open";
    EXPECT_EQ(gm->GetState(), GameState::PAUSED);
    gm->ResumeGame();
    Seconds(0.6);
    EXPECT_EQ(gm->GetState(), GameState::PLAYING);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(DayCycleTest, ResumeToAGivenStateAndHideWithoutShowRestoresAtOnce) {
    gm->SetState(GameState::PLAYING);
    gm->PauseGame(false);
    EXPECT_EQ(gm->Masks()->GetMaskCounter(), 0);
    EXPECT_FALSE(gm->Masks()->GetTheMask());
    // No mask was shown, so there is no fade to wait for: state and time scale are back before any
    // frame runs.
    gm->ResumeGame(GameState::MENU);
    EXPECT_EQ(gm->GetState(), GameState::MENU);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
    gm->HideMask();
    EXPECT_EQ(gm->Masks()->GetMaskCounter(), 0) << "never below zero";
}

TEST_F(DayCycleTest, APanelOpenedWhileTheMaskFadesKeepsTheGamePaused) {
    gm->SetState(GameState::PLAYING);
    gm->PauseGame();
    gm->ResumeGame();
    Seconds(0.2);
    gm->PauseGame();  // the state is still PAUSED: only the mask is taken again
    gm->ShowMask();
    // Long enough for the first fade-out to have ended, had it gone on. Its end must not resume
    // the game under the panel that has just opened.
    Seconds(0.6);
    EXPECT_EQ(gm->GetState(), GameState::PAUSED);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(gm->Masks()->GetTheMask());
    EXPECT_TRUE(gm->IsMaskOnScreen());
}

TEST_F(DayCycleTest, TheSecondaryMaskFadesToItsDepthAndGoes) {
    // The caller gives the depth. This mask has a handle of its own and fades to 0.8, where the
    // pause mask stops at 0.7.
    gm->DisplaySecondaryMask(-400);
    engine::Handle<GameObject> second = gm->Masks()->GetTheSecondMask();
    ASSERT_TRUE(second);
    EXPECT_FLOAT_EQ(second->GetTransform().Position().z, -400);
    Seconds(0.6);
    EXPECT_NEAR(Material(second.Get()).GetColor("_Color").a, 0.8f, 1e-4);
    gm->HideSecondaryMask();
    Seconds(0.6);
    EXPECT_FALSE(second);
    gm->HideSecondaryMask();  // nothing to hide: no fault
}

}  // namespace
}  // namespace hamfall
