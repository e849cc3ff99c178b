/*
 * Exercises the rule object behind a game's counts: arrows, flies, coins, score and stolen
 * treasures, together with the restart point a day can be taken back to. Nearly every test starts
 * from the state FreshGame builds, drives it through setters and game events, and reads the
 * results back through getters; the high score test loads its own stored values instead. Arrow
 * counts are arrays of five, indexed by kind, in which -1 stands for an unavailable kind and 0 for
 * an open but empty one. Live counts and the restart point are separate state, so tests that
 * restart call SaveForRestartDay or one of the narrower setters first. The last test pushes counts
 * up to the integer limit.
 */
#include "game/GameProgress.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace hamfall {
namespace {

using Ammo = GameProgress::Ammo;
// The enum values are cast to int because the arrow methods and the Ammo arrays take a plain
// index.
constexpr int kNormal = static_cast<int>(ArrowTypes::normal);
constexpr int kMulti = static_cast<int>(ArrowTypes::multi);
constexpr int kFire = static_cast<int>(ArrowTypes::fire);
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// A game as loaded from a fresh install: 5000 coins, ten normal arrows, the rest unavailable.
GameProgress FreshGame() {
    GameProgress p;
    p.ResetSession();
    GameProgress::Stored stored;
    stored.amountOfCoins = 5000;
    p.LoadStored(stored);
    p.KeepLoadedHighScore();
    // Only the first kind is open, with ten arrows. The -1 entries matter: several tests check
    // that such a kind is opened or left out of a sum, rather than treated as a number.
    p.LoadArrows({10, -1, -1, -1, -1}, {});
    p.ClearRestartPoint();
    // Saving comes last so that the restart point holds the loaded counts. Tests that never save
    // themselves rely on this, such as the one expecting ten normal arrows from RestartAmmunition.
    p.SaveForRestartDay();
    return p;
}

// ---- The restart point ---------------------------------------------------------------------------

TEST(GameProgressTest, ARestartGoesBackToTheDayStartButKeepsWhatWasBought) {
    struct Case {
        const char* name;
        int fliesAtRestart;
        int fliesAfter;
    };
    for (const Case c : {Case{"flies used up come back", 2, 4}, Case{"flies bought are kept", 9, 9}}) {
        SCOPED_TRACE(c.name);
        GameProgress p = FreshGame();
        p.SetScore(500);
        p.SetNumberOfFlies(4);
        p.SetStolenTreasures(3);
        p.SetArrowCount(kNormal, 12);
        p.SaveForRestartDay();

        // The day: 5 arrows shot, a pack of 10 bought, one treasure bought back, two lost.
        p.UseArrows(kNormal, 5);
        // A purchase takes two calls: this one raises the live count, the next records the pack so
        // that a restart can add it again. The live count is 12 - 5 + 10 = 17 here, but the
        // restart ignores it and gives 12 + 10 = 22.
        p.AddArrows(kNormal, 10);
        p.AddToBoughtArrows(kNormal, 10);
        p.RemoveOnePig();
        // Giving a treasure back must also lower the restart point, from 3 to 2. With the live
        // count alone changed, the restart would bring the third loss back.
        p.RemoveOnePigFromSaved();
        p.OneTreasureStolen();
        p.OneTreasureStolen();
        p.AddToScore(400);
        p.IncreaseScoreMultiplier();
        // A restart keeps the larger of the current and the saved flies: 2 against 4 gives 4,
        // while 9 against 4 gives 9.
        p.SetNumberOfFlies(c.fliesAtRestart);

        // RestartDay brings back the score, flies and treasures and counts the restart; the arrows
        // are then restored by a call of their own.
        p.RestartDay();
        p.RestoreRestartAmmunition();
        EXPECT_EQ(p.GetAmmunition()[kNormal], 22) << "12 at the start plus the 10 bought";
        EXPECT_EQ(p.GetScore(), 500);
        EXPECT_EQ(p.GetDailyScore(), 0);
        EXPECT_EQ(p.GetStolenTreasures(), 2) << "the one bought back stays back";
        EXPECT_EQ(p.GetFlies(), c.fliesAfter);
        EXPECT_EQ(p.GetDailyLostTreasures(), 0);
        EXPECT_EQ(p.GetBalloonsInARow(), 0);
        EXPECT_FLOAT_EQ(p.GetScoreMultiplier(), 1);
        EXPECT_EQ(p.GetDailyRestarts(), 1);
    }
}

TEST(GameProgressTest, FliesBoughtAndPracticeFliesMoveTheRestartPoint) {
    GameProgress p = FreshGame();
    p.SetNumberOfFlies(20);
    p.SaveFlies();
    p.SetNumberOfFlies(0);
    p.RestartDay();
    EXPECT_EQ(p.GetFlies(), 20);
    // The restart point can also move down. It held 20 flies from SaveFlies, and since a restart
    // keeps the larger count, ending at 8 shows that the 20 was replaced.
    p.SetFliesAfterPracticing(8);
    p.SetNumberOfFlies(0);
    p.RestartDay();
    EXPECT_EQ(p.GetFlies(), 8);
}

// ---- Arrows ----------------------------------------------------------------------------------------

TEST(GameProgressTest, ArrowCountsOpenKindsNeverGoNegativeAndNeverFallWhenRaised) {
    GameProgress p = FreshGame();
    EXPECT_TRUE(p.MakeAvailable(kMulti));
    EXPECT_FALSE(p.MakeAvailable(kMulti)) << "only the first time";
    EXPECT_EQ(p.GetAmmunition()[kMulti], 0);
    EXPECT_EQ(p.GetSavedAmmoAmount()[kMulti], 0) << "the restart point opens it too";

    p.RaiseArrows(kNormal, 25);
    // Raising sets a minimum and doesn't add: 25 lifts the count from 10 to 25, and 3 then leaves
    // it alone.
    p.RaiseArrows(kNormal, 3);
    EXPECT_EQ(p.GetAmmunition()[kNormal], 25);

    p.UseArrows(kNormal, 24);
    EXPECT_EQ(p.GetAmmunition()[kNormal], 1);
    // Using three arrows with one left stops at 0 rather than -2, or the -1 that means
    // unavailable.
    p.UseArrows(kNormal, 3);
    EXPECT_EQ(p.GetAmmunition()[kNormal], 0);
    EXPECT_EQ(p.FirstKindWithArrows(), -1);
    // Two kinds are at 0 and three at -1, so a plain sum would give -3.
    EXPECT_EQ(p.GetAllAmmoAmount(), 0) << "unavailable kinds count nothing";
}

TEST(GameProgressTest, HeldBackArrowsJoinOnlyWhenThereAreSome) {
    GameProgress p = FreshGame();
    // The kinds cover the separate paths: 10 + 5 gives 15, and an unavailable kind given 3 becomes
    // 3, not -1 + 3 = 2. Held-back amounts of zero or less change nothing, so kind 4 keeps its 2
    // arrows and its -2 stays held back, while the amounts that joined are cleared to 0.
    p.SetAmmunition({10, -1, 4, -1, 2});
    p.AddToRewAmmunition(kNormal, 5);
    p.AddToRewAmmunition(kMulti, 3);
    p.AddToRewAmmunition(kFire, 0);
    p.AddToRewAmmunition(4, -2);
    p.AddRewardedToNormalAmmo();
    EXPECT_EQ(p.GetAmmunition(), (Ammo{15, 3, 4, -1, 2})) << "an unavailable kind takes them as they are";
    EXPECT_EQ(p.GetRewAmmunition(), (Ammo{0, 0, 0, 0, -2}));
}

TEST(GameProgressTest, TheRestartGivesNoArrowsForNegativePurchasesAndFirepowerWeighsUpgrades) {
    GameProgress p = FreshGame();
    // A negative purchase is ignored by the restart, which still gives 10 and not 6.
    p.AddToBoughtArrows(kNormal, -4);
    EXPECT_EQ(p.RestartAmmunition(), (Ammo{10, -1, -1, -1, -1}));
    p.SetAmmunition({10, 2, -1, 3, 0});
    // Kind 2 is upgraded but unavailable and kind 4 is upgraded but empty, so neither adds
    // firepower. Kind 1 counts 3 an arrow with its upgrade, kind 3 counts 4 without one.
    p.SetArrowUpgradeStatus({0, 1, 1, 0, 1});
    EXPECT_EQ(p.GetFirepower(), 28);  // 10×1 + 2×3 + 3×4
    EXPECT_EQ(p.FirstKindWithArrows(), kNormal);
}

// ---- Score -----------------------------------------------------------------------------------------

TEST(GameProgressTest, ANewHighScoreIsAnnouncedOnceAndOnlyOverALoadedOne) {
    struct Case {
        const char* name;
        int loadedHighScore;
        bool announced;
    };
    for (const Case c : {Case{"nothing to beat", 0, false}, Case{"over a loaded one", 1000, true}}) {
        SCOPED_TRACE(c.name);
        GameProgress p;
        GameProgress::Stored stored;
        stored.highScore = c.loadedHighScore;
        stored.score = 600;
        p.LoadStored(stored);
        p.KeepLoadedHighScore();

        // The total is the stored 600 plus the day's 300. That 900 already beats a high score of 0
        // but not one of 1000, so the two cases differ in highScoreRaised here.
        const GameProgress::ScoreChange below = p.AddToScore(300);
        EXPECT_EQ(below.total, 900);
        EXPECT_EQ(below.highScoreRaised, c.loadedHighScore < 900);
        // The total reaches 1400, above both loaded scores. The high score rises in both cases,
        // but is announced only where a loaded one was beaten.
        const GameProgress::ScoreChange first = p.AddToScore(500);
        EXPECT_TRUE(first.highScoreRaised);
        EXPECT_EQ(first.announceHighScore, c.announced);
        const GameProgress::ScoreChange second = p.AddToScore(500);
        EXPECT_TRUE(second.highScoreRaised);
        EXPECT_FALSE(second.announceHighScore) << "once a game";
        EXPECT_EQ(p.GetHighScore(), 1900);
        EXPECT_EQ(p.GetDailyScore(), 1300);
    }
}

TEST(GameProgressTest, TheDaysScoreJoinsTheTotalOnlyWhenTheDayIsDone) {
    GameProgress p = FreshGame();
    p.SetScore(1000);
    p.AddToScore(250);
    p.IncreaseScoreMultiplier();
    p.CountRestart();
    p.NextDay();
    EXPECT_EQ(p.GetScore(), 1250);
    EXPECT_EQ(p.GetDailyScore(), 0);
    EXPECT_EQ(p.GetDayCount(), 1);
    EXPECT_EQ(p.GetBalloonsInARow(), 0);
    EXPECT_EQ(p.GetDailyRestarts(), 0);
    // The row was 1 before NextDay, so a result of 1 rather than 2 shows that counting began
    // again.
    EXPECT_EQ(p.IncreaseScoreMultiplier(), 1);
    EXPECT_NEAR(p.GetScoreMultiplier(), 1.1f, 1e-6f);
}

// ---- Treasures and coins ----------------------------------------------------------------------------

TEST(GameProgressTest, TheEighthStolenTreasureEndsTheGame) {
    struct Case {
        int before;
        bool over;
    };
    // The return value turns true at a total of 8 and stays true beyond it: the last case goes
    // from 8 to 9 and is still over.
    for (const Case c : {Case{0, false}, Case{6, false}, Case{7, true}, Case{8, true}}) {
        SCOPED_TRACE(c.before);
        GameProgress p = FreshGame();
        p.SetStolenTreasures(c.before);
        EXPECT_EQ(p.OneTreasureStolen(), c.over);
        EXPECT_EQ(p.GetStolenTreasures(), c.before + 1);
        EXPECT_EQ(p.GetDailyLostTreasures(), 1);
    }
}

TEST(GameProgressTest, ABossEscapeLosesWhatTheDayStartedWithAndGivingBackStopsAtZero) {
    GameProgress p = FreshGame();
    p.SetStolenTreasures(2);
    p.SaveForRestartDay();
    // With 2 treasures gone at the day's start, the next theft brings the total to 8 instead of 3,
    // and the day's loss is 8 - 2 = 6.
    p.StealAllTreasures();
    EXPECT_TRUE(p.OneTreasureStolen());
    EXPECT_EQ(p.GetStolenTreasures(), 8);
    EXPECT_EQ(p.GetDailyLostTreasures(), 6);

    p.SetStolenTreasures(1);
    EXPECT_TRUE(p.RemoveOnePig());
    EXPECT_FALSE(p.RemoveOnePig());
    EXPECT_EQ(p.GetStolenTreasures(), 0);
    // The restart point still holds 2 from the save above, so the third call checks that it stops
    // at 0.
    for (int i = 0; i < 3; ++i) p.RemoveOnePigFromSaved();
    EXPECT_EQ(p.GetSavedStolenTreasures(), 0);
    p.SetStolenTreasures(4);
    p.SetTreasuresForReset();
    EXPECT_EQ(p.GetStolenTreasures(), 0);
}

TEST(GameProgressTest, CoinsNeverFallBelowZeroAndAResetKeepsAtLeastAFreshInstallsCoins) {
    GameProgress p = FreshGame();
    // A price above the balance is refused whole: nothing is deducted, and false is returned.
    EXPECT_FALSE(p.RemoveCoins(5001));
    EXPECT_EQ(p.GetCoins(), 5000);
    EXPECT_TRUE(p.RemoveCoins(5000));
    EXPECT_EQ(p.GetCoins(), 0);
    p.KeepFreshInstallCoins();
    EXPECT_EQ(p.GetCoins(), GameProgress::kFreshInstallCoins);
    // The balance is 12000 now, so the second KeepFreshInstallCoins shows that it only fills up a
    // low balance and never cuts a higher one.
    p.AddCoins(7000);
    p.KeepFreshInstallCoins();
    EXPECT_EQ(p.GetCoins(), 12000);
}

// ---- Near the integer limit -----------------------------------------------------------------------

// A very long game or a tampered save brings a count near the limit: one more stops there
// instead of wrapping to a negative count.
TEST(GameProgressTest, CountsStopAtTheIntegerLimitInsteadOfWrapping) {
    struct Case {
        const char* what;
        // Brings a fresh game to the limit and takes the step past it; count then reads the one
        // number under test.
        std::function<void(GameProgress&)> change;
        std::function<int(const GameProgress&)> count;
        int expected;
    };
    // Most cases set a count at or just below the limit and then add to it. Two go the other way,
    // removing kMin: taking away a negative amount adds, and -kMin itself doesn't fit in an int,
    // so negating the argument first would already overflow.
    const std::vector<Case> cases = {
        {"coins added", [](GameProgress& p) { p.SetCoins(kMax - 10), p.AddCoins(100); },
         [](const GameProgress& p) { return p.GetCoins(); }, kMax},
        {"a negative price", [](GameProgress& p) { p.SetCoins(kMax - 10), p.RemoveCoins(kMin); },
         [](const GameProgress& p) { return p.GetCoins(); }, kMax},
        {"a pack on a huge count",
         [](GameProgress& p) { p.SetArrowCount(kNormal, kMax - 5), p.AddArrows(kNormal, 50); },
         [](const GameProgress& p) { return p.GetAmmunition()[kNormal]; }, kMax},
        {"arrows used backwards",
         [](GameProgress& p) { p.SetArrowCount(kNormal, kMax - 5), p.UseArrows(kNormal, kMin); },
         [](const GameProgress& p) { return p.GetAmmunition()[kNormal]; }, kMax},
        {"packs bought", [](GameProgress& p) { p.AddToBoughtArrows(kNormal, kMax), p.AddToBoughtArrows(kNormal, 10); },
         [](const GameProgress& p) { return p.GetBoughtAmmoAmount()[kNormal]; }, kMax},
        {"a restart on a huge count",
         [](GameProgress& p) {
             p.SetArrowCount(kNormal, kMax - 5);
             // The restart adds the bought arrows to the saved count, so the huge count has to be
             // saved first. Otherwise the sum would be FreshGame's 10 plus 50, nowhere near the
             // limit.
             p.SaveForRestartDay();
             p.AddToBoughtArrows(kNormal, 50);
         },
         [](const GameProgress& p) { return p.RestartAmmunition()[kNormal]; }, kMax},
        {"held-back arrows",
         [](GameProgress& p) {
             p.SetArrowCount(kNormal, kMax - 5), p.AddToRewAmmunition(kNormal, 50), p.AddRewardedToNormalAmmo();
         },
         [](const GameProgress& p) { return p.GetAmmunition()[kNormal]; }, kMax},
        {"all arrows",
         [](GameProgress& p) {
             p.SetAmmunition({kMax, kMax, -1, 3, 0});
         },
         [](const GameProgress& p) { return p.GetAllAmmoAmount(); }, kMax},
        {"firepower of many kinds",
         [](GameProgress& p) {
             // Arrows are weighted by kind, so a single product can pass the limit before the
             // kinds are even summed.
             p.SetAmmunition({kMax, kMax, kMax, kMax, kMax});
         },
         [](const GameProgress& p) { return p.GetFirepower(); }, kMax},
        {"the day's score", [](GameProgress& p) { p.SetDailyScore(kMax - 10), p.AddToScore(100); },
         [](const GameProgress& p) { return p.GetDailyScore(); }, kMax},
        {"the high score", [](GameProgress& p) { p.SetScore(kMax - 10), p.AddToScore(100); },
         [](const GameProgress& p) { return p.GetHighScore(); }, kMax},
        {"the total at the next day", [](GameProgress& p) { p.SetScore(kMax - 10), p.SetDailyScore(100), p.NextDay(); },
         [](const GameProgress& p) { return p.GetScore(); }, kMax},
        {"the total of a finished day",
         [](GameProgress& p) { p.SetScore(kMax - 10), p.SetDailyScore(100), p.FinishDay(); },
         [](const GameProgress& p) { return p.GetScore(); }, kMax},
        {"flies", [](GameProgress& p) { p.SetNumberOfFlies(kMax - 5), p.AddFlies(10); },
         [](const GameProgress& p) { return p.GetFlies(); }, kMax},
        {"pickup coins", [](GameProgress& p) { p.SetAddonCoins(kMax), p.AddAddonCoins(10); },
         [](const GameProgress& p) { return p.GetAddonCoins(); }, kMax},
        {"the row", [](GameProgress& p) { p.SetBalloonsInARow(kMax), p.IncreaseScoreMultiplier(); },
         [](const GameProgress& p) { return p.GetBalloonsInARow(); }, kMax},
        {"restarts", [](GameProgress& p) { p.SetDailyRestarts(kMax), p.CountRestart(); },
         [](const GameProgress& p) { return p.GetDailyRestarts(); }, kMax},
        {"treasures lost", [](GameProgress& p) { p.SetStolenTreasures(kMax), p.OneTreasureStolen(); },
         [](const GameProgress& p) { return p.GetStolenTreasures(); }, kMax},
        {"treasures lost in the day", [](GameProgress& p) { p.SetDailyLostTreasures(kMax), p.OneTreasureStolen(); },
         [](const GameProgress& p) { return p.GetDailyLostTreasures(); }, kMax},
    };
    for (const Case& c : cases) {
        // A new game for each case keeps one case's extreme counts out of the next.
        GameProgress p = FreshGame();
        c.change(p);
        EXPECT_EQ(c.count(p), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace hamfall
