#include "game/GameManager.h"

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

constexpr int kNormal = static_cast<int>(ArrowTypes::normal);

// A real store in a fresh folder, a manager, and the scene's centre.
class DayCycleTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GameManager::Hooks::Reset();
        store = std::make_unique<testing::TempStore>("hamfall-day");
        ASSERT_TRUE(store->Opened());
        anchor = GameObject::Create("Anchor_MC");
        anchor->GetTransform().SetPosition({1024, 768, 0});
        gm = GameManager::Create();
    }
    void TearDown() override {
        WorldTest::TearDown();
        GameManager::Hooks::Reset();
        store.reset();
    }

    // Real seconds in frames of 0.05 s, whatever the time scale.
    static void Seconds(double s) {
        for (double t = 0; t < s - 1e-9; t += 0.05) World::Get().Step(0.05);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(0.05);
    }
    engine::Material& Material(GameObject* o) { return o->GetComponent<engine::CutoffMesh>()->GetMaterial(); }
    void Reopen() { ASSERT_TRUE(store->Reopen()); }

    std::unique_ptr<testing::TempStore> store;
    GameObject* anchor = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(DayCycleTest, TheManagerBringsItsMasksPatternsAndFirstDayLength) {
    ASSERT_NE(gm->mask, nullptr);
    ASSERT_NE(gm->blackMask, nullptr);
    EXPECT_EQ(gm->mask->Path(), kDimMaskPath);
    EXPECT_EQ(gm->blackMask->Path(), kBlackMaskPath);
    EXPECT_EQ(gm->GetMask(), gm->mask);
    EXPECT_EQ(gm->cutoffTextureNames, engine::CutoffMesh::PatternNames());
    EXPECT_FALSE(gm->cutoffTextureNames.empty());
    EXPECT_FLOAT_EQ(gm->initialDayLength, GameManager::kDefaultInitialDayLength);
}

TEST_F(DayCycleTest, DayLengthGrowsByDayAndTheFinalBattleLastsTwoMinutes) {
    gm->initialDayLength = 30;
    const struct {
        int day;
        float length;
    } cases[] = {{0, 30}, {1, 31.8f}, {20, 66}, {39, 100.2f}, {40, 120}, {41, 120}, {60, 120}};
    for (const auto& c : cases) {
        gm->dayCount = c.day;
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
    const int count = static_cast<int>(gm->cutoffTextureNames.size());
    engine::Random::Script({0.25f});
    auto* background = GameObject::Create("BackgroundManager")->AddComponent<BackgroundManager>();
    Frames(1);  // the scene's first start sets day 0 up and opens it
    Seconds(0.2);
    ASSERT_EQ(gm->State, GameState::PLAYING);
    engine::Time::SetTimeScale(0);  // a paused game must not hold the wipe

    gm->StartTheDay();
    EXPECT_EQ(gm->State, GameState::TRANSITION);
    GameObject* black = gm->theBlackMask.Get();
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->GetTransform().Position(), (engine::Vector3{1024, 768, -350}));
    EXPECT_EQ(black->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(black->SurvivesSceneLoads());
    EXPECT_EQ(black->GetComponent<engine::CutoffMesh>()->Pattern(),
              gm->cutoffTextureNames[static_cast<std::size_t>(GameManager::WipePatternIndex(0.25f, count))]);
    EXPECT_FLOAT_EQ(Material(black).GetColor("_Color").a, 0);
    EXPECT_FLOAT_EQ(Material(black).GetFloat("_Cutoff"), 1);

    Seconds(0.6);
    EXPECT_NEAR(Material(black).GetColor("_Color").a, 0.5f, 0.06f);
    EXPECT_NEAR(Material(black).GetFloat("_Cutoff"), 0.5f, 0.06f);
    EXPECT_EQ(gm->State, GameState::TRANSITION) << "the day is set up only under the closed wipe";

    gm->dayCount = 5;  // a day in another world, to see the set-up happen
    Seconds(0.7);
    EXPECT_EQ(background->currentBgIndex, BackgroundManager::DefaultWorldForDay(5));
    EXPECT_NE(gm->State, GameState::TRANSITION);
}

TEST_F(DayCycleTest, StartTheDayClearsTheGarbageUnderTheWipe) {
    const char* tags[] = {"complexroot", "pig",   "treasure",   "arrow",    "bosspig",
                          "fly",         "demon", "mightyhand", "finalboss"};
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
    Seconds(0.8);
    for (const auto& g : garbage) EXPECT_FALSE(g);
    EXPECT_TRUE(kept);
}

TEST_F(DayCycleTest, AfterDayStartIsRaisedThreeFramesAfterTheDayStarts) {
    int raised = 0;
    gm->afterDayStart.Subscribe([&] { ++raised; });
    engine::LogCapture log;
    gm->StartTheDay();
    EXPECT_TRUE(log.Contains("GM: day started: 0"));
    Frames(2);
    EXPECT_EQ(raised, 0);
    Frames(2);
    EXPECT_EQ(raised, 1);
}

TEST_F(DayCycleTest, HideBlackMaskWithoutAMaskCallsBackAtOnce) {
    ASSERT_FALSE(gm->theBlackMask);
    int called = 0;
    gm->HideBlackMask([&] { ++called; });
    EXPECT_EQ(called, 1);
    gm->HideBlackMask(nullptr);  // no callback is no fault
}

TEST_F(DayCycleTest, HideBlackMaskWipesTheMaskAwayThenCallsBack) {
    gm->LoadLevel("_nowhere_");
    engine::Handle<GameObject> black = gm->theBlackMask;
    ASSERT_TRUE(black);
    int called = 0;
    gm->HideBlackMask([&] { ++called; });
    EXPECT_FLOAT_EQ(Material(black.Get()).GetColor("_Color").a, 1);
    EXPECT_FLOAT_EQ(Material(black.Get()).GetFloat("_Cutoff"), 0);
    Seconds(0.65);
    EXPECT_EQ(called, 0);
    EXPECT_NEAR(Material(black.Get()).GetFloat("_Cutoff"), 0.5f, 0.06f);
    Seconds(0.75);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(black);
    EXPECT_FALSE(gm->theBlackMask);
}

TEST_F(DayCycleTest, LoadLevelWipesThenLoadsTheSceneKeepingTheMask) {
    int built = 0;
    engine::SceneManager::Register("_daytest_menu", [&] { ++built; });
    // Left from a paused day: the dimming mask is up when the player leaves.
    gm->PauseGame();
    ASSERT_TRUE(gm->isMaskOnScreen);
    gm->maskCounter = 2;
    gm->LoadLevel("_daytest_menu");
    EXPECT_EQ(gm->maskCounter, 0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(gm->State, GameState::TRANSITION);
    engine::Handle<GameObject> black = gm->theBlackMask;
    ASSERT_TRUE(black);
    Seconds(1.2);
    EXPECT_EQ(built, 0);
    Seconds(0.2);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "_daytest_menu");
    EXPECT_TRUE(black) << "the wipe stays over the new scene until it hides it";
    EXPECT_FLOAT_EQ(Material(black.Get()).GetColor("_Color").a, 1);
    // The dimming mask went with the old scene: nothing waits on it in the new one.
    EXPECT_FALSE(gm->isMaskOnScreen);
    EXPECT_FALSE(gm->theMask);
}

TEST_F(DayCycleTest, LoadingTheDaySceneCountsAsADayStart) {
    engine::SceneManager::Register("_ingame", [] {});
    int raised = 0;
    gm->afterDayStart.Subscribe([&] { ++raised; });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("_ingame"));
    Frames(4);
    EXPECT_EQ(raised, 1);
}

TEST_F(DayCycleTest, NextDayAddsTheDaysScoreGoesOnAndSaves) {
    gm->score = 1000;
    gm->dailyScore = 250;
    gm->dailyLostTreasures = 2;
    gm->scoreMultiplier = 3;
    gm->balloonsInARow = 7;
    gm->dayCount = 4;
    gm->NextDay();
    EXPECT_EQ(gm->score, 1250);
    EXPECT_EQ(gm->dailyScore, 0);
    EXPECT_EQ(gm->dailyLostTreasures, 0);
    EXPECT_EQ(gm->dayCount, 5);
    EXPECT_FLOAT_EQ(gm->scoreMultiplier, 1);
    EXPECT_EQ(gm->balloonsInARow, 0);
    EXPECT_EQ(gm->State, GameState::TRANSITION);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::lastDay.name, -1), 5);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::lastScore.name, -1), 1250);
}

TEST_F(DayCycleTest, RestartReturnsToTheRestartPointButNeverTakesFliesOrBoughtTreasures) {
    gm->score = 500;
    gm->flies = 4;
    gm->stolenTreasures = 3;
    gm->ammunition[kNormal] = 12;
    gm->SaveArrows();  // the day start's restart point
    gm->score = 900;
    gm->dailyScore = 400;
    gm->balloonsInARow = 6;
    gm->scoreMultiplier = 2;
    gm->ammunition[kNormal] = 7;
    gm->AddToBoughtArrows(kNormal, 10);
    gm->flies = 2;  // fewer than at the start: restored
    gm->stolenTreasures = 5;
    gm->RemoveOnePig();  // bought back during the day...
    gm->RemoveOnePigFromSaved();

    gm->RestartDay(true);
    EXPECT_EQ(gm->score, 500);
    EXPECT_EQ(gm->dailyScore, 0);
    EXPECT_EQ(gm->balloonsInARow, 0);
    EXPECT_FLOAT_EQ(gm->scoreMultiplier, 1);
    EXPECT_EQ(gm->flies, 4);
    EXPECT_EQ(gm->stolenTreasures, 2) << "...stays bought back";
    EXPECT_EQ(gm->ammunition[kNormal], 22);
    EXPECT_NE(gm->State, GameState::TRANSITION) << "a delayed start leaves the start to the caller";

    gm->flies = 9;  // more than the restart point: kept
    gm->RestartDay();
    EXPECT_EQ(gm->flies, 9);
    EXPECT_EQ(gm->State, GameState::TRANSITION);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::arrowAmount[kNormal].name, -1), 22);
}

TEST_F(DayCycleTest, LeavingForTheMenuSavesWhatEachPanelSaves) {
    engine::SceneManager::Register("_menu", [] {});
    const auto startDay = [&] {
        gm->dayCount = 6;
        gm->score = 1000;
        gm->ammunition[kNormal] = 12;
        gm->SaveArrows();
        gm->SavePrefs();
        gm->dailyScore = 300;
        gm->ammunition[kNormal] = 4;
        gm->AddToBoughtArrows(kNormal, 10);
    };
    const struct {
        const char* name;
        void (*leave)(GameManager&);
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
        EXPECT_EQ(gm->State, GameState::TRANSITION) << c.name;
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::lastDay.name, -1), c.day) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::lastScore.name, -1), c.score) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::arrowAmount[kNormal].name, -1), c.arrows) << c.name;
        Seconds(1.4);
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "_menu") << c.name;
        gm->HideBlackMask(nullptr);
        Seconds(1.4);
    }
}

TEST_F(DayCycleTest, PauseDimsAndStopsTimeAndTheLastPanelRestoresBoth) {
    gm->State = GameState::PLAYING;
    engine::Time::SetTimeScale(1);
    gm->PauseGame();
    EXPECT_EQ(gm->State, GameState::PAUSED);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_EQ(gm->maskCounter, 1);
    EXPECT_TRUE(gm->isMaskOnScreen);
    engine::Handle<GameObject> dim = gm->theMask;
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->GetTransform().Parent(), &anchor->GetTransform());
    EXPECT_FLOAT_EQ(dim->GetTransform().Position().z, -250);
    Seconds(0.6);
    EXPECT_NEAR(Material(dim.Get()).GetColor("_Color").a, 0.7f, 1e-4) << "fades in in real time";

    gm->PauseGame();  // already paused: nothing
    EXPECT_EQ(gm->maskCounter, 1);
    gm->ShowMask();  // a nested panel shares the mask
    EXPECT_EQ(gm->maskCounter, 2);
    EXPECT_EQ(gm->theMask.Get(), dim.Get());

    gm->HideMask();
    EXPECT_EQ(gm->maskCounter, 1);
    Seconds(0.6);
    EXPECT_TRUE(dim);
    EXPECT_EQ(gm->State, GameState::PAUSED);

    gm->ResumeGame();
    EXPECT_TRUE(gm->isMaskOnScreen) << "still fading out";
    EXPECT_EQ(gm->State, GameState::PAUSED);
    Seconds(0.6);
    EXPECT_FALSE(dim);
    EXPECT_FALSE(gm->isMaskOnScreen);
    EXPECT_EQ(gm->State, GameState::PLAYING);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(DayCycleTest, ResumeToAGivenStateAndHideWithoutShowRestoresAtOnce) {
    gm->State = GameState::PLAYING;
    gm->PauseGame(false);
    EXPECT_EQ(gm->maskCounter, 0);
    EXPECT_FALSE(gm->theMask);
    gm->ResumeGame(GameState::MENU);
    EXPECT_EQ(gm->State, GameState::MENU);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
    gm->HideMask();
    EXPECT_EQ(gm->maskCounter, 0) << "never below zero";
}

TEST_F(DayCycleTest, APanelOpenedWhileTheMaskFadesKeepsTheGamePaused) {
    gm->State = GameState::PLAYING;
    gm->PauseGame();
    gm->ResumeGame();
    Seconds(0.2);
    gm->PauseGame();  // the state is still PAUSED: only the mask is taken again
    gm->ShowMask();
    Seconds(0.6);
    EXPECT_EQ(gm->State, GameState::PAUSED);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(gm->theMask);
    EXPECT_TRUE(gm->isMaskOnScreen);
}

TEST_F(DayCycleTest, TheSecondaryMaskFadesToItsDepthAndGoes) {
    gm->DisplaySecondaryMask(-400);
    engine::Handle<GameObject> second = gm->theSecondMask;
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
