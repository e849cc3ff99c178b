#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "game/ArrowTypes.h"
#include "game/GameState.h"
#include "game/PlayState.h"

#include <array>
#include <functional>
#include <string>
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
class GameManager : public engine::Component {
public:
    using Ammo = std::array<int, kArrowKinds>;

    /// Where the manager reaches the parts of the game that are built apart from it (the
    /// spawner, the gun, the arrow buttons, the dragon, achievements, alerts, the lost-treasure
    /// display). Each part plugs its members in while it lives and empties them when it goes;
    /// an empty hook is skipped, as a missing scene object is.
    struct Hooks {
        /// The spawner's play state. Plugged only while a spawner lives, so it also tells that
        /// a day is under way. Without it play counts as `PAUSED`.
        std::function<PlayState()> playState;
        std::function<void(PlayState)> setPlayState;
        /// The gun on "GunHandle" loads the current kind (`SetLoadedArrow`).
        std::function<void()> loadArrow;
        /// The radio group on "ArrowButtonContainer": enable a kind's button, refresh its count,
        /// click it (false when there is no such button).
        std::function<void(int)> enableArrowButton;
        std::function<void(int)> updateArrowLabel;
        std::function<bool(int)> clickArrowButton;
        /// The dragon: play a clip; take a number of flies and refresh its meter and fire.
        std::function<void(const std::string&)> playDragonClip;
        std::function<void(int)> updateDragonFlies;
        /// Achievements: arrows added of a kind, a new total score, a treasure stolen, all reset.
        std::function<void(int)> haveSomeArrows;
        std::function<void(int)> achievedScore;
        std::function<void()> treasureStolen;
        std::function<void()> resetAchievements;
        /// Shows a combo message (`DisplayCombo`).
        std::function<void(const std::string&)> displayCombo;
        /// Refreshes the lost-treasure display and gives its object; nullptr when there is none.
        std::function<engine::GameObject*()> refreshTreasureDisplay;
        /// The display's treasure sprite by number; nullptr when out of range.
        std::function<engine::Sprite*(int)> treasureSprite;

        /// The hooks in use; assign members to plug in.
        static Hooks& Current();
        /// Every hook back to empty.
        static void Reset();
    };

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

    int GetCoins() const { return amountOfCoins; }
    /// Adds coins and saves.
    void AddCoins(int amount);
    /// Takes coins and saves; false, changing nothing, when there are not enough.
    bool RemoveCoins(int amount);
    int GetFlies() const { return flies; }
    void SetNumberOfFlies(int count) { flies = count; }
    /// Sets the flies, hands them to the dragon and saves.
    void SetNumberOfFliesAndUpdate(int count);
    void AddNumberOfFliesAndUpdate(int count);
    /// Ten flies per refill.
    void AddDragonRefillAndUpdate(int refills);
    /// The restart point keeps the flies just bought.
    void SaveFlies() { _flies = flies; }
    void SetFliesAfterPracticing(int count) { _flies = count; }
    int GetStolenTreasures() const { return stolenTreasures; }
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
    bool GetControl() const { return defaultControl; }
    void SetControl(bool control) { defaultControl = control; }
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
    const engine::Template* GetMask() const { return mask; }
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
    static constexpr float kBlackMaskZ = -350;
    static constexpr float kDimMaskZ = -250;
    static constexpr float kDimFade = 0.5f;
    static constexpr int kTargetFrameRate = 60;

    // ---- Fields ----------------------------------------------------------------------------------

    /// Logs the whole ammunition before and after every change when set.
    static bool showArrowLogs;
    static engine::Handle<GameManager> Instance;

    /// Set to 0 by the commands that leave for the menu; nothing depends on it.
    int isFirstRun = 1;
    /// The total of all finished days.
    int score = 0;
    int highScore = 0;
    /// `highScore` as loaded: a new high score is announced only over a loaded one.
    int savedHighScore = 0;
    int dailyScore = 0;
    int dailyLostTreasures = 0;
    /// The new-high-score alert was shown in this game.
    bool newHighScore = false;
    /// 0-based; 40 is the final battle.
    int dayCount = 0;
    /// Seconds of the first day (a setting).
    float initialDayLength = 0;
    /// Arrows owned per kind; -1: the kind is not available yet.
    Ammo ammunition{};
    /// Arrows held back per kind until the next day start.
    Ammo rewAmmunition{};
    /// 0 plain, 1 upgraded, per kind.
    Ammo arrowUpgradeStatus{};
    /// The kind in the gun (`ArrowTypes`).
    int currentArrowType = 0;
    int stolenTreasures = 0;
    /// The dragon's fire charge.
    int flies = 0;
    GameState State = GameState::MENU;
    /// Coins from pickups in the current day.
    int addonCoins = 0;
    float musicVolume = 0;
    float sfxVolume = 0;
    /// The gun's control mode: false mode 0, true mode 1.
    bool defaultControl = false;
    int amountOfCoins = 0;
    /// 1 shows blood.
    int violence = 0;
    /// The dimming mask behind panels (a setting).
    const engine::Template* mask = nullptr;
    /// The black wipe of day transitions and scene loads (a setting).
    const engine::Template* blackMask = nullptr;
    bool isMaskOnScreen = false;
    /// The wipe patterns' resource names (a setting).
    std::vector<std::string> cutoffTextureNames;
    /// Restarts of the current day; nothing depends on it.
    int dailyRestarts = 0;
    int maskCounter = 0;
    /// The score line; found as "ScoreLabel" when not set.
    engine::Handle<engine::TextLabel> scoreLabel;
    float scoreMultiplier = 1;
    int balloonsInARow = 0;
    bool hqEnabled = true;
    float savedTimeScale = 0;
    GameState savedState = GameState::MENU;
    engine::Handle<engine::GameObject> theMask;
    engine::Handle<engine::GameObject> theSecondMask;
    engine::Handle<engine::GameObject> theBlackMask;
    /// The day was lost because a boss escaped.
    bool bossEscaped = false;
    /// Raised three frames after every day start.
    engine::Event<> afterDayStart;

private:
    /// A new black mask at the centre, transparent, with a fresh pattern, kept across loads.
    engine::GameObject* CreateBlackMask();
    /// A new dimming mask at the centre, parented to it, at depth z, transparent.
    engine::GameObject* CreateDimMask(float z) const;
    /// The Tween that runs the manager's own delayed actions (it survives scene loads).
    Tween* OwnTween();
    engine::Routine AfterDayStartRoutine();
    void OnSceneLoaded(const std::string& name);
    engine::EventToken sceneLoadedToken;

    /// The arrows a restart of the day gives: the restart point plus the arrows bought since.
    Ammo RestartAmmunition() const;
    /// Writes the ten arrow keys for `amounts` and the current upgrades (not saved).
    void WriteArrowKeys(const Ammo& amounts) const;
    PlayState CurrentPlayState() const;
    void SetPlayState(PlayState state) const;
    void FlashLostTreasure(engine::GameObject& display) const;
    void LogArrows(const char* prefix) const;

    // The restart point, taken at every day start.
    Ammo _ammoAmount{};
    /// Arrows bought in the shop since the restart point.
    Ammo _boughtAmmoAmount{};
    int _score = 0;
    int _stolenTreasures = 0;
    int _flies = 0;
};

}  // namespace hamfall
