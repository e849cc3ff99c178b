#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "game/ArrowTypes.h"
#include "game/GameProgress.h"
#include "game/GameState.h"
#include "game/PlayState.h"
#include "game/ScreenMasks.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Sprite;
class Template;
class TextLabel;
}  // namespace engine

namespace hamfall {

class Tween;

/// The one central record of a running game: day, scores, coins, arrows with their upgrades,
/// the dragon's flies, stolen treasures, volumes and options, and the game state. Made in the
/// start-up scene, it lives across scene loads and is reached through GetInstance(). Progress
/// comes from the preference store when a game is begun or continued, and goes back to it at
/// fixed moments; every write of several keys is one Save, so a save is never half done.
/// The numbers and their rules are a GameProgress; the manager loads and saves them, keeps the
/// labels, buttons and displays in step, and reports what happened through its events. The
/// screen masks are a ScreenMasks beside it on its object.
class GameManager : public engine::Component {
public:
    using Ammo = GameProgress::Ammo;

    // ---- The instance -------------------------------------------------------------------------

    /// The scene object "GameManager" with the manager, kept across scene loads. Returns the
    /// live instance when there is one.
    static GameManager* Create();
    /// The instance, or nullptr before it is made.
    static GameManager* GetInstance() { return Instance.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    /// Going to the background saves as leaving the day would (see SaveBeforeLeaving).
    void OnApplicationPause(bool paused) override;

    bool IsCentralSingleton() const override { return true; }
    void ReportFields(engine::Fields& f) const override;

    // ---- Set-up and storage ---------------------------------------------------------------------

    /// Resets the running game and loads it from the store; takes a restart point.
    void InitAll();
    /// Reads the ten progress keys into their fields.
    void LoadPrefs();
    /// Writes the ten progress keys (the volumes as the sound manager has them) in one save.
    void SavePrefs();
    /// Writes everything a purchase or a reward changes in one save: the ten progress keys and
    /// the arrow keys, in a day those its replay starts with (see SaveBeforeLeaving). A process
    /// killed right after finds the goods beside their payment.
    void SaveProgress();
    /// Reads the ten arrow keys into `ammunition` and `arrowUpgradeStatus`.
    void LoadArrows();
    /// Takes a restart point, then writes the ten arrow keys in one save.
    void SaveArrows();
    /// Puts the arrows back to the restart point plus the arrows bought since, then SaveArrows.
    void SaveArrowsWithoutArrowpacks();
    /// The restart point: arrows, score, stolen treasures and flies as they are now.
    void SaveForRestartDay();
    /// Saves what leaving a running day for the menu saves, without touching the running game:
    /// in a day the arrows of the restart point plus those bought since, else the arrows as
    /// they are; then every pending change. For going to the background and for quitting.
    void SaveBeforeLeaving();
    /// A help panel's flag (the panel's name is the key), 0 when unset.
    int GetHelpPanelStatus(const std::string& panelId) const;
    /// Sets a help panel's flag; written with the next save.
    void SetHelpPanelStatus(const std::string& panelId, int value);
    /// Deletes every key of the store, in one save.
    void ResetPrefs();
    /// A new game that keeps coins, arrows, upgrades, flies, achievements and help flags: no
    /// treasure stolen, day 0, score 0, saved.
    void NewGame();
    /// A new game with progress reset: achievements, help and practice flags, arrows, upgrades,
    /// stolen treasures and flies back to a fresh install; coins raised to 5000 when fewer.
    /// High score, volumes, control mode, blood and the intro flag stay. One save.
    void NewGameReset();

    // ---- Arrows ----------------------------------------------------------------------------------

    /// The count of the kind in the gun.
    int GetCurrentArrowAmount() const;
    /// All arrows owned, over the kinds that are available.
    int GetAllAmmoAmount() const;
    /// Loads a kind into the gun.
    void SetArrowType(int kind);
    /// Adds `amount` arrows of a kind, or with `initialAmount` raises its count to `amount`
    /// (never lowering it). Either way an unavailable kind becomes available.
    void SetArrowAmount(int kind, int amount, bool initialAmount);
    /// Enables the button of every available kind.
    void EnableArrowButtons();
    /// Refreshes the count on the button of every available kind.
    void UpdateArrowAmounts();
    /// Without `outOfAmmo`, nothing while the loaded kind has arrows; else selects the first
    /// kind that has some, if any.
    void SetOutOfAmmo(bool outOfAmmo);
    /// Arrows bought in the shop survive a restart of the day.
    void AddToBoughtArrows(int kind, int amount);
    void ResetRewardedAmmunition();
    /// Holds `amount` arrows of a kind back until the next day start.
    void AddToRewAmmunition(int kind, int amount);
    /// Merges the held-back arrows into the ammunition.
    void AddRewardedToNormalAmmo();
    /// The weighted strength of all arrows owned.
    int GetFirepower() const;

    // ---- Score -----------------------------------------------------------------------------------

    /// Adds to the day's score while the play state scores; keeps the high score.
    void AddToScore(int points);
    /// "Day D/40    SCORE: 00000000" on the score line.
    void UpdateScoreLabel();
    /// Slides the score line out of view or back over one second of real time.
    void ToggleScoreLabel(bool hideLabel);
    /// One more balloon popped in a row: a larger multiplier, and bonuses at 5, 15 and 20.
    void IncreaseScoreMultiplier();
    /// A miss ends the row.
    void ResetScoreMultiplier();

    // ---- Coins, flies, treasures, options -------------------------------------------------------

    int GetCoins() const { return progress.GetCoins(); }
    /// Adds coins and saves.
    void AddCoins(int amount);
    /// Takes coins and saves; false, changing nothing, when there are not enough.
    bool RemoveCoins(int amount);

    // The shop's purchases: each pays and delivers in one save (SaveProgress); false, changing
    // nothing, when the coins do not reach or there is nothing to buy.

    /// `amount` arrows of a kind, kept across a restart of the day.
    bool BuyArrows(int kind, int amount, int price);
    /// The upgrade of a kind not upgraded yet.
    bool BuyUpgrade(int kind, int price);
    /// One stolen treasure back, kept across a restart of the day.
    bool BuyTreasureBack(int price);
    /// `count` flies for the dragon, kept across a restart of the day.
    bool BuyFlies(int count, int price);
    int GetFlies() const { return progress.GetFlies(); }
    void SetNumberOfFlies(int count) { progress.SetNumberOfFlies(count); }
    /// Sets the flies, hands them to the dragon and saves.
    void SetNumberOfFliesAndUpdate(int count);
    void AddNumberOfFliesAndUpdate(int count);
    /// Ten flies per refill.
    void AddDragonRefillAndUpdate(int refills);
    /// The restart point keeps the flies just bought.
    void SaveFlies() { progress.SaveFlies(); }
    void SetFliesAfterPracticing(int count) { progress.SetFliesAfterPracticing(count); }
    int GetStolenTreasures() const { return progress.GetStolenTreasures(); }
    /// A treasure left the screen; the eighth ends the game.
    void OneTreasureStolen();
    /// A boss got away with every treasure: the game is over.
    void StealAllTreasures();
    /// Gives one stolen treasure back and refreshes the display.
    void RemoveOnePig() { RemoveOnePig(true); }
    void RemoveOnePig(bool withUpdate);
    /// A treasure bought back stays back after a restart.
    void RemoveOnePigFromSaved();
    /// Back to the restart point's stolen treasures when those are fewer, refreshing the display.
    void SetTreasuresForReset() { SetTreasuresForReset(true); }
    void SetTreasuresForReset(bool refreshDisplay);
    /// Refreshes the lost-treasure display, with a flash on the treasure just lost.
    void UpdateTreasureDisplay(bool withAnim = false);
    bool GetControl() const { return progress.GetControl(); }
    void SetControl(bool control) { progress.SetControl(control); }
    bool IsHqEnabled() const { return hqEnabled; }
    bool GetGameOverType() const { return bossEscaped; }
    void SetGameOverType(bool escaped) { bossEscaped = escaped; }

    // ---- Day cycle and transitions ---------------------------------------------------------------

    /// Seconds of the current day: `initialDayLength` + 1.8 per day before it, 120 for the final
    /// battle.
    float GetDayLength() const;
    /// Wipes to black, then sets up the day `dayCount` under the wipe (state `TRANSITION`).
    void StartTheDay();
    /// Logs the day and raises `afterDayStart` three frames later.
    void OnDayStarted();
    /// Adds the day's score, goes to the next day, saves and starts it.
    void NextDay();
    /// Back to the restart point of the day; without `delayedStart` the day starts again at once,
    /// with it the caller starts it once its panel is gone.
    void RestartDay(bool delayedStart = false);
    /// Destroys every enemy, arrow, fly and loose treasure in the scene.
    void RemoveGarbage();
    /// Destroys each of the objects.
    static void DestroyGarbage(const std::vector<engine::GameObject*>& objects);
    /// Stops game time and remembers the time scale and state; nothing when already paused.
    void PauseGame(bool withMask = true);
    /// Ends a pause, returning to the state saved by PauseGame.
    void ResumeGame();
    /// Ends a pause, returning to `targetState`.
    void ResumeGame(GameState targetState);
    /// Takes the dimming mask (shared by nested panels, counted).
    void ShowMask();
    /// Releases the dimming mask; the last holder fades it out and restores time and state.
    void HideMask();
    /// A second, darker dimming mask at depth `zPos` (behind confirm panels).
    void DisplaySecondaryMask(float zPos);
    void HideSecondaryMask();
    const engine::Template* GetMask() const;
    /// Wipes to black and loads the scene `name`.
    void LoadLevel(const std::string& name);
    /// Wipes the black mask away, then calls back; without a black mask calls back at once.
    void HideBlackMask(std::function<void()> callback);
    /// No mask holders, normal time.
    void Reset();
    /// Leaves a won day for the menu from its summary (coins are paid by the caller first): the
    /// day counts as done.
    void LeaveFinishedDayForMenu();
    /// Leaves a lost day for the menu from the game-over panel (after its restart).
    void LeaveLostDayForMenu();
    /// Leaves a running day for the menu from the pause panel: the day will be replayed.
    void LeaveRunningDayForMenu();

    /// The wipe pattern for a random number r from 0 to 1: RoundToInt(r × 10) modulo `count`.
    static int WipePatternIndex(float r, int count);

    static constexpr float kDefaultInitialDayLength = 45;
    static constexpr float kFinalBattleLength = 120;
    static constexpr float kDayStartWipe = 1.2f;
    static constexpr float kSceneWipe = 1.3f;
    static constexpr int kTargetFrameRate = 60;

    // ---- Reading the state ----------------------------------------------------------------------

    /// The numbers of the running game.
    const GameProgress& Progress() const { return progress; }
    /// The numbers changed directly, without labels, buttons, messages or saves: for the debug
    /// commands, the galleries and tests.
    GameProgress& EditProgress() { return progress; }
    int GetScore() const { return progress.GetScore(); }
    int GetHighScore() const { return progress.GetHighScore(); }
    int GetDailyScore() const { return progress.GetDailyScore(); }
    int GetDailyLostTreasures() const { return progress.GetDailyLostTreasures(); }
    int GetDayCount() const { return progress.GetDayCount(); }
    const Ammo& GetAmmunition() const { return progress.GetAmmunition(); }
    const Ammo& GetRewAmmunition() const { return progress.GetRewAmmunition(); }
    const Ammo& GetArrowUpgradeStatus() const { return progress.GetArrowUpgradeStatus(); }
    int GetCurrentArrowType() const { return progress.GetCurrentArrowType(); }
    int GetAddonCoins() const { return progress.GetAddonCoins(); }
    int GetViolence() const { return progress.GetViolence(); }
    int GetDailyRestarts() const { return progress.GetDailyRestarts(); }
    float GetScoreMultiplier() const { return progress.GetScoreMultiplier(); }
    int GetBalloonsInARow() const { return progress.GetBalloonsInARow(); }
    float GetMusicVolume() const { return progress.GetMusicVolume(); }
    float GetSfxVolume() const { return progress.GetSfxVolume(); }
    /// The restart point's flies.
    int GetSavedFlies() const { return progress.GetSavedFlies(); }
    float GetInitialDayLength() const { return initialDayLength; }
    GameState GetState() const { return State; }
    /// The score line, once found.
    const engine::Handle<engine::TextLabel>& GetScoreLabel() const { return scoreLabel; }
    int GetIsFirstRun() const { return isFirstRun; }
    bool IsMaskOnScreen() const;
    /// The screen masks on the manager's object; nullptr only while it is being made.
    ScreenMasks* Masks() const { return masks.Get(); }

    // ---- Changing the state --------------------------------------------------------------------

    void SetState(GameState state) { State = state; }
    /// Seconds of the first day (a setting of the in-game scene).
    void SetInitialDayLength(float seconds) { initialDayLength = seconds; }
    void SetHqEnabled(bool enabled) { hqEnabled = enabled; }
    /// The commands leaving for the menu clear it; nothing depends on it.
    void ClearFirstRun() { isFirstRun = 0; }
    /// The gun shot `count` arrows of a kind; an emptied kind stays at 0.
    void UseArrows(int kind, int count);
    /// The gun found the kind empty.
    void EmptyArrows(int kind);
    /// The shop upgraded a kind.
    void UpgradeArrow(int kind);
    /// Coins from pickups in the day, for its summary.
    void AddAddonCoins(int amount) { progress.AddAddonCoins(amount); }
    void ResetAddonCoins() { progress.ResetAddonCoins(); }
    /// The day counts as done without being played on (the winner's way back to the menu).
    void AdvanceDayCount() { progress.AdvanceDayCount(); }
    void SetViolence(int value) { progress.SetViolence(value); }
    /// One restart more of the day.
    void CountRestart() { progress.CountRestart(); }
    void ResetDailyRestarts() { progress.ResetDailyRestarts(); }
    void SetDailyRestarts(int count) { progress.SetDailyRestarts(count); }

    // ---- Events ------------------------------------------------------------------------------------

    /// Raised three frames after every day start.
    engine::Event<>& AfterDayStart() { return afterDayStart; }
    /// A kind was loaded into the gun (`SetArrowType`).
    static engine::Event<>& ArrowTypeSet();
    /// The dragon is to play a clip (a row bonus, a hit pig, a cheer).
    static engine::Event<const std::string&>& DragonClip();
    /// Raises DragonClip with one of `clips`, drawn at random; without a listener nothing is
    /// drawn, so the random sequence is the same with or without a dragon.
    static void PlayDragonClip(std::initializer_list<std::string_view> clips);
    /// The dragon's flies were set to a count.
    static engine::Event<int>& DragonFliesSet();
    /// Arrows of a kind were added.
    static engine::Event<int>& ArrowsAdded();
    /// The total score reached a value.
    static engine::Event<int>& ScoreAchieved();
    /// A treasure was stolen (raised before it is counted).
    static engine::Event<>& TreasureStolen();
    /// A new game with progress reset began: the achievements start over.
    static engine::Event<>& ProgressReset();

    /// Logs the whole ammunition before and after every change when set.
    static void SetShowArrowLogs(bool show) { showArrowLogs = show; }

private:
    static bool showArrowLogs;
    static engine::Handle<GameManager> Instance;

    engine::Routine AfterDayStartRoutine();
    void OnSceneLoaded(const std::string& name);
    engine::EventToken sceneLoadedToken;
    /// The Tween that runs the manager's own delayed actions (it survives scene loads).
    Tween* OwnTween();

    /// Writes the ten arrow keys for `amounts` and the current upgrades (not saved).
    void WriteArrowKeys(const Ammo& amounts) const;
    /// Writes the ten progress keys (not saved).
    void WritePrefKeys() const;
    /// The arrows the store keeps: in a day those its replay starts with, else those owned.
    Ammo ArrowsToKeep() const;
    PlayState CurrentPlayState() const;
    void SetPlayState(PlayState state) const;
    void FlashLostTreasure(engine::GameObject& display) const;
    void LogArrows(const char* prefix) const;

    GameProgress progress;
    engine::Handle<ScreenMasks> masks;

    /// Set to 0 by the commands that leave for the menu; nothing depends on it.
    int isFirstRun = 1;
    /// Seconds of the first day (a setting).
    float initialDayLength = 0;
    GameState State = GameState::MENU;
    /// The score line; found as "ScoreLabel" when not set.
    engine::Handle<engine::TextLabel> scoreLabel;
    bool hqEnabled = true;
    float savedTimeScale = 0;
    GameState savedState = GameState::MENU;
    /// The day was lost because a boss escaped.
    bool bossEscaped = false;
    engine::Event<> afterDayStart;
};

}  // namespace hamfall
