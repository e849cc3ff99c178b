#pragma once

#include "game/ArrowTypes.h"

#include <array>

namespace hamfall {

/// The numbers of a running game and their rules: day, scores, coins, arrows with their upgrades,
/// the dragon's flies, stolen treasures, the options that are saved, the day's own counters and
/// the restart point a restarted day goes back to. Plain data: no scene objects, no store, no
/// messages; the game manager loads and saves it and tells the rest of the game what changed.
class GameProgress {
public:
    using Ammo = std::array<int, kArrowKinds>;

    /// The treasures there are; losing the last ends the game.
    static constexpr int kTreasures = 8;
    /// Coins a reset game starts with at least.
    static constexpr int kFreshInstallCoins = 5000;

    /// The ten progress keys of the store.
    struct Stored {
        float musicVolume = 0;
        float sfxVolume = 0;
        bool defaultControl = false;
        int amountOfCoins = 0;
        int highScore = 0;
        int dayCount = 0;
        int score = 0;
        int violence = 0;
        int flies = 0;
        int stolenTreasures = 0;
    };

    // ---- Loading ---------------------------------------------------------------------------------

    /// The counters of a new session back to zero (day score, day losses, pickup coins, the row,
    /// stolen treasures, score) and the normal kind in the gun.
    void ResetSession();
    void LoadStored(const Stored& stored);
    Stored ToStored() const;
    /// The high score as loaded: a new high score is announced only over it.
    void KeepLoadedHighScore() { savedHighScore = highScore; }
    /// Counts and upgrade status per kind, as the store has them.
    void LoadArrows(const Ammo& amounts, const Ammo& status);
    /// Restart point and bought arrows back to zero.
    void ClearRestartPoint();
    /// A new game: day 0, score 0.
    void StartNewGame();
    /// A reset game keeps its coins but no fewer than a fresh install's.
    void KeepFreshInstallCoins();

    // ---- Arrows ----------------------------------------------------------------------------------

    const Ammo& GetAmmunition() const { return ammunition; }
    const Ammo& GetRewAmmunition() const { return rewAmmunition; }
    const Ammo& GetArrowUpgradeStatus() const { return arrowUpgradeStatus; }
    int GetCurrentArrowType() const { return currentArrowType; }
    /// The count of the kind in the gun; 0 for a kind without a slot.
    int GetCurrentArrowAmount() const;
    /// All arrows owned, over the kinds that are available.
    int GetAllAmmoAmount() const;
    /// The weighted strength of all arrows owned.
    int GetFirepower() const;
    /// The first kind that has arrows, -1 when none has.
    int FirstKindWithArrows() const;

    void SetArrowType(int kind) { currentArrowType = kind; }
    /// An unavailable kind (-1) becomes available with 0 arrows, in the restart point too; true
    /// when the kind was unavailable.
    bool MakeAvailable(int kind);
    /// Counts stop at the integer limit (and at 0) instead of wrapping, here and below.
    void AddArrows(int kind, int amount);
    /// Raises the count to `amount`, never lowering it.
    void RaiseArrows(int kind, int amount);
    /// The gun used `count` arrows of a kind; the count never stays below 1 but drops to 0.
    void UseArrows(int kind, int count);
    /// The gun found the kind empty.
    void EmptyArrows(int kind) { ammunition[kind] = 0; }
    void UpgradeArrow(int kind) { arrowUpgradeStatus[kind] = 1; }
    void AddToBoughtArrows(int kind, int amount);
    void ResetRewardedAmmunition() { rewAmmunition = {}; }
    void AddToRewAmmunition(int kind, int amount) { rewAmmunition[kind] = amount; }
    /// Merges the held-back arrows into the ammunition (an unavailable kind takes them as they
    /// are).
    void AddRewardedToNormalAmmo();
    /// The arrows a restart of the day gives: the restart point plus the arrows bought since.
    Ammo RestartAmmunition() const;
    /// The ammunition back to RestartAmmunition().
    void RestoreRestartAmmunition() { ammunition = RestartAmmunition(); }

    // ---- Score -----------------------------------------------------------------------------------

    int GetScore() const { return score; }
    int GetHighScore() const { return highScore; }
    int GetSavedHighScore() const { return savedHighScore; }
    int GetDailyScore() const { return dailyScore; }
    bool GetNewHighScore() const { return newHighScore; }
    float GetScoreMultiplier() const { return scoreMultiplier; }
    int GetBalloonsInARow() const { return balloonsInARow; }

    struct ScoreChange {
        /// The score with the day's.
        int total = 0;
        /// The total beat the high score, which now is the total.
        bool highScoreRaised = false;
        /// The first new high score of this game, over a loaded one: announce it.
        bool announceHighScore = false;
    };
    /// Adds to the day's score and keeps the high score.
    ScoreChange AddToScore(int points);
    /// One more balloon in a row: a larger multiplier; the row's length.
    int IncreaseScoreMultiplier();
    void ResetScoreMultiplier();

    // ---- Day -------------------------------------------------------------------------------------

    int GetDayCount() const { return dayCount; }
    int GetDailyLostTreasures() const { return dailyLostTreasures; }
    int GetAddonCoins() const { return addonCoins; }
    int GetDailyRestarts() const { return dailyRestarts; }
    /// The day's score joins the total, the next day begins with fresh day counters.
    void NextDay();
    /// A day left as done: the next day, the day's score in the total.
    void FinishDay();
    void AdvanceDayCount();
    void AddAddonCoins(int amount);
    void ResetAddonCoins() { addonCoins = 0; }
    void CountRestart();
    void ResetDailyRestarts() { dailyRestarts = 0; }

    // ---- Restart point ---------------------------------------------------------------------------

    /// The restart point: arrows, score, stolen treasures and flies as they are now; nothing
    /// bought since.
    void SaveForRestartDay();
    /// Back to the restart point: its score, its stolen treasures when fewer, its flies when
    /// more, the day's counters cleared, one restart more. The arrows are restored apart
    /// (RestoreRestartAmmunition).
    void RestartDay();
    const Ammo& GetSavedAmmoAmount() const { return _ammoAmount; }
    const Ammo& GetBoughtAmmoAmount() const { return _boughtAmmoAmount; }
    int GetSavedScore() const { return _score; }
    int GetSavedStolenTreasures() const { return _stolenTreasures; }
    int GetSavedFlies() const { return _flies; }

    // ---- Coins, flies, treasures, options --------------------------------------------------------

    int GetCoins() const { return amountOfCoins; }
    /// Never below 0 nor past the integer limit.
    void AddCoins(int amount);
    /// False, changing nothing, when there are not enough.
    bool RemoveCoins(int amount);
    int GetFlies() const { return flies; }
    void SetNumberOfFlies(int count) { flies = count; }
    /// Never below 0 nor past the integer limit.
    void AddFlies(int count);
    /// The restart point keeps the flies just bought.
    void SaveFlies() { _flies = flies; }
    void SetFliesAfterPracticing(int count) { _flies = count; }
    int GetStolenTreasures() const { return stolenTreasures; }
    /// One treasure more lost; true when it is the eighth (or a later one): the game is over.
    bool OneTreasureStolen();
    /// A boss took every treasure left: the day lost all that the restart point had, and the
    /// next stolen treasure is the eighth.
    void StealAllTreasures();
    /// One stolen treasure back; false when none was stolen.
    bool RemoveOnePig();
    /// A treasure bought back stays back after a restart.
    void RemoveOnePigFromSaved();
    /// Back to the restart point's stolen treasures when those are fewer.
    void SetTreasuresForReset();
    bool GetControl() const { return defaultControl; }
    void SetControl(bool control) { defaultControl = control; }
    int GetViolence() const { return violence; }
    void SetViolence(int value) { violence = value; }
    float GetMusicVolume() const { return musicVolume; }
    float GetSfxVolume() const { return sfxVolume; }

    // ---- Direct set-up (the debug commands, galleries and tests) ---------------------------------

    void SetDayCount(int day) { dayCount = day; }
    void SetScore(int value) { score = value; }
    void SetHighScore(int value) { highScore = value; }
    void SetDailyScore(int value) { dailyScore = value; }
    void SetDailyLostTreasures(int value) { dailyLostTreasures = value; }
    void SetStolenTreasures(int count) { stolenTreasures = count; }
    void SetCoins(int amount) { amountOfCoins = amount; }
    void SetAddonCoins(int amount) { addonCoins = amount; }
    void SetDailyRestarts(int count) { dailyRestarts = count; }
    void SetAmmunition(const Ammo& amounts) { ammunition = amounts; }
    void SetArrowCount(int kind, int count) { ammunition[kind] = count; }
    void SetArrowUpgradeStatus(const Ammo& status) { arrowUpgradeStatus = status; }
    void SetUpgrade(int kind, int status) { arrowUpgradeStatus[kind] = status; }
    void SetScoreMultiplier(float value) { scoreMultiplier = value; }
    void SetBalloonsInARow(int count) { balloonsInARow = count; }

private:
    int score = 0;
    int highScore = 0;
    int savedHighScore = 0;
    int dailyScore = 0;
    int dailyLostTreasures = 0;
    bool newHighScore = false;
    /// 0-based; 40 is the final battle.
    int dayCount = 0;
    /// Arrows owned per kind; -1: the kind is not available yet.
    Ammo ammunition{};
    /// Arrows held back per kind until the next day start.
    Ammo rewAmmunition{};
    /// 0 plain, 1 upgraded, per kind.
    Ammo arrowUpgradeStatus{};
    int currentArrowType = 0;
    int stolenTreasures = 0;
    /// The dragon's fire charge.
    int flies = 0;
    /// Coins from pickups in the current day.
    int addonCoins = 0;
    float musicVolume = 0;
    float sfxVolume = 0;
    /// The gun's control mode: false mode 0, true mode 1.
    bool defaultControl = false;
    int amountOfCoins = 0;
    /// 1 shows blood.
    int violence = 0;
    /// Restarts of the current day; nothing depends on it.
    int dailyRestarts = 0;
    float scoreMultiplier = 1;
    int balloonsInARow = 0;

    // The restart point, taken at every day start.
    Ammo _ammoAmount{};
    /// Arrows bought in the shop since the restart point.
    Ammo _boughtAmmoAmount{};
    int _score = 0;
    int _stolenTreasures = 0;
    int _flies = 0;
};

}  // namespace hamfall
