#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"
#include "game/ArrowTypes.h"
#include "game/DayPrefs.h"
#include "game/MagicAddon.h"
#include "game/PlayState.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace hamfall {

class DayContent;
class GameManager;

/// The day script, on the in-game scene object "Spawner". While the game is `PLAYING` it
/// counts the day's time in fixed steps and, from the current day's record, sends formations at
/// the day's pace, arrow pickups after enough enemy hit points, magic pickups at the day's rate
/// and flies for the dragon; five seconds before the day's end it sends the boss and waits for it
/// to fall or escape, then ends the day and opens the summary panel. It holds the play state the
/// rest of the game reads, a speed gear driven by the player's recent accuracy, the two practice
/// modes and the final battle.
class Spawn : public engine::Component {
public:
    // ---- What happened, for whoever keeps count -----------------------------------------------

    /// Another quarter-minute of day time was played.
    static engine::Event<>& QuarterMinutePlayed();
    /// A practice begins.
    static engine::Event<>& PracticeStarted();
    /// A balloon popped in the gun practice, with the practice's count so far.
    static engine::Event<int>& PracticeBalloonPopped();

    // ---- The instance -------------------------------------------------------------------------

    /// The instance, or nullptr when there is none.
    static Spawn* GetInstance() { return Instance.Get(); }

    /// Takes the instance and the game manager, starts the accuracy window and the gear, loads
    /// the game's day content when no records were set. The game manager reads and sets
    /// `currentPlayState` itself.
    void Awake() override;
    /// Gives up the instance.
    void OnDestroy() override;
    /// The play-state machine.
    void FixedUpdate() override;

    bool IsCentralSingleton() const override { return true; }
    void ReportFields(engine::Fields& f) const override;

    /// Takes a loaded day script: the day records, the gearbox and the fly interval; the
    /// formation templates are looked up for every number up to the largest one. The first
    /// day's length (GameManager) and the help panels (BackgroundManager) are the caller's.
    void ApplyDayContent(const DayContent& content);
    /// Looks the templates "Formations/0" … "Formations/<largestNumber>" up into `complexes`,
    /// warning once for each number that has none.
    void LoadComplexes(int largestNumber);

    // ---- The day ------------------------------------------------------------------------------

    /// Prepares the day `dayCount`: its record, the clocks, the minimum arrows; then merges and
    /// saves the arrows.
    void ResetDay();
    /// Adds the held-back arrows, saves the arrows (a new restart point) and enables the buttons.
    void MergeAndSaveAllArrows();
    /// Sends one formation of the day, and an arrow pickup when enough hit points were sent.
    void CreateUnit();
    /// Sends one magic pickup, on the other side from the last formation.
    void CreateAddon();
    /// Sends one fly.
    void CreateFly();

    /// Records one shot (a hit when `numberOfHits` ≥ 1) and, every fifth shot, shifts the gear
    /// by the last ten shots' accuracy.
    void CheckAccuracy(int numberOfHits);
    /// One gear up, at most 3 (the speed factor is not touched).
    void GearUp();
    /// One gear down, at least 0 (the speed factor is not touched).
    void GearDown();

    /// The day's balloon speed factor.
    float GetSpeedMultiplier() const;
    /// A random kind of the day's arrow pickups (`normal` when the day has none).
    ArrowTypes GetAddonType() const;
    /// Arrows in the day's bronze (0), silver (1) or gold (2) pickup; 0 outside.
    int GetDailyAmounts(int idx) const;
    int GetMagicAddonsLength() const;
    /// The day's magic pickup kind `idx`; `NONE` outside the list.
    MagicAddon GetMagicAdddonType(int idx) const;
    /// The world of a day 0 to 39 (days outside are brought into that range).
    int GetBgNumberForDay(int day) const;

    // ---- Practice and the final battle --------------------------------------------------------

    /// A practice begins: no balloons counted, no ready button, flies at once.
    void InitPractice();
    /// One balloon popped in the gun practice: praise, and the ready button at the third.
    void IncreaseBalloonCounter();
    /// Slides the practice ready button in at the left (once).
    void DisplayReadyButton();
    /// Starts the final battle: the final boss comes in.
    void BringTheKing();
    /// The final boss has retreated: the waves of formations begin.
    void StartComplexesInFinalBattle();

    // ---- Settings ------------------------------------------------------------------------------

    static constexpr const char* kAddonPath = "Pickups/Addon";
    /// Formations and pickups enter at y kEntryY, anywhere from kEntryMinX across kEntryWidth;
    /// the boss ship enters at kBossEntry. What rises from there is the play the HUD keeps clear of.
    static constexpr float kEntryY = -150;
    static constexpr float kEntryMinX = 300;
    static constexpr float kEntryWidth = 1100;
    static constexpr engine::Vector3 kBossEntry{700, -150, -1};
    static constexpr const char* kFlyPath = "Flies/Fly";
    static constexpr const char* kReadyButtonPath = "PracticeDoneButton";
    static constexpr const char* kFinalBossPath = "FinalBoss";
    /// The accuracy window a new spawner starts with (seven hits of ten).
    static constexpr std::array<int, 10> kStartAccuracy{1, 0, 1, 0, 1, 0, 1, 1, 1, 1};
    /// The boss comes this many seconds before the day's end.
    static constexpr float kBossLead = 5;
    /// Formations sent in each wave of the final battle.
    static constexpr int kFinalBattleWave = 5;
    /// Seconds from the end of a day to its summary panel: won, lost.
    static constexpr float kWinPanelDelay = 4;
    static constexpr float kLossPanelDelay = 2;
    /// A day without magic pickups puts the next one beyond any day.
    static constexpr float kNoMoreAddons = 2000;

    // ---- Fields ---------------------------------------------------------------------------------

    /// The speed factor of every balloon, from the gearbox.
    float masterSpeedMultiplier = 1;
    /// Speed factor per gear 0 to 3 (a setting).
    std::array<float, 4> gearbox{1, 1, 1, 1};
    int currentGear = 2;
    /// Hit (1) or miss (0) of the last ten shots, written cyclically.
    std::array<int, 10> accuracy = kStartAccuracy;
    int shootCounter = 0;
    PlayState currentPlayState = PlayState::PAUSED;
    /// Formation templates by formation number; nullptr where a number has none.
    std::vector<const engine::Template*> complexes;
    /// The pickup carrier and the fly (settings; looked up by path when unset).
    const engine::Template* addon = nullptr;
    const engine::Template* fly = nullptr;
    /// The day records, index 0 to 39 (a setting).
    std::vector<DayPrefs> DayDefaults;
    /// Bounds of the random interval between flies, seconds.
    float flyRateMin = 15;
    float flyRateMax = 25;
    /// The final boss is in the battle (not retreated).
    bool kingOnScreen = false;
    /// Time limit of the final battle, seconds.
    float finalBossTime = 90;
    /// Formations sent since the final boss last retreated.
    int complexesStarted = 0;
    engine::Handle<GameManager> Manager;
    /// Day time, seconds, at which the next formation, magic pickup, fly and quarter-minute are due.
    float nextUnit = 0;
    float nextAddon = 1000;
    float nextFly = 0;
    float nextMinute = 0;
    /// The day record in use: min(dayCount, 39).
    int currentDay = 0;
    /// Day time, seconds; it runs only while the game is `PLAYING`.
    float elapsedTime = 0;
    bool bossLaunched = false;
    /// x of the last formation or pickup, so that the next pickup comes on the other side.
    float lastUnitXpos = 0;
    /// Fixed time at which the summary panel opens.
    float panelDelay = 0;
    /// The ending is a loss.
    bool isGameOver = false;
    /// Formation hit points sent since the last arrow pickup.
    int hpCounter = 0;
    int practiceBalloonCounter = 0;
    bool isReadyButtonOnScreen = false;
    static engine::Handle<Spawn> Instance;
    /// The practice ready button and the final boss (settings; looked up by path when unset).
    const engine::Template* practiceDoneButton = nullptr;
    const engine::Template* finalBoss = nullptr;

private:
    /// The record of the day in use; a plain stand-in when there are no records.
    const DayPrefs& Today() const;
    int DayCount() const;
    /// Seconds between formations at the current speed.
    float UnitInterval() const;
    /// A number from 0 to 100: a random number times 100, rounded halves to even.
    static int RandomPercent();
    /// The pickup carrier, created where pickups start; nullptr (warned once) without a template.
    engine::GameObject* CreateAddonCarrier();
    /// x for a pickup: the other side from the last formation or pickup.
    float OtherSide();
    void RunEnding();
    void ShowSummaryPanel();
    void RunFinalBattle();
    void LaunchBoss();

    /// The boss template of the day was missing: the day is won at its end without a fight.
    bool bossMissing = false;
    /// Templates already warned about, so a missing one is reported once.
    std::set<std::string> warnedTemplates;
    bool warnedNoKing = false;
    /// Warns once for a template path that has no template.
    void WarnMissing(const std::string& path, const std::string& what);
};

}  // namespace hamfall
