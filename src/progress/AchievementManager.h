#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "progress/Achievement.h"

#include <map>
#include <string>
#include <vector>

namespace hamfall {

/// Turns what the player does into progress on the achievements, announces each once when it
/// is reached, and pays the combo bonuses. Kept across scene loads; reached through
/// GetInstance(). While it lives it listens to the events of the day, the spawner, the practice's
/// ready button, the combat parts and the game manager.
class AchievementManager : public engine::Component {
public:
    /// The list, in display order (read from the achievements content file when empty).
    std::vector<Achievement> achievements;
    int stolenTreasureInRow = 0;
    std::map<std::string, Achievement*> myAchievements;
    int deadPigsd1d5 = 0;
    int deadPigsd6d10 = 0;
    int deadPigsd1d10 = 0;
    int dailyDeadPigs = 0;
    int dailyBalloons = 0;
    int treasuresUntilD10 = 0;
    int practicePoppedBalloons = 0;
    int practiceFiredArrows = 0;
    float practiceStartTime = 0;
    float practiceEndTime = 0;

    /// The scene object "AchievementManager" with the manager; the live instance when there is one.
    static AchievementManager* Create();
    static AchievementManager* GetInstance() { return Instance.Get(); }

    void AddProgressToAchievement(const std::string& id, float amount);
    void SetAchievementToValue(const std::string& id, float value);
    void ResetAll();
    void ResetAllAchievements() {}

    void BallonShoot(int arrowKind);
    void PracticeFireArrow();
    void ReportPracticePoppedBalloons() {}
    void ResetPracticeCounters();
    void PigShoot();
    void FallingPigShot();
    void PigKill();
    void FullComplex();
    void CollectTreasure();
    void StolenTreasures();
    void ResetStolenTreasures() { stolenTreasureInRow = 0; }
    void AchievedScore(int totalScore);
    void Days(int dayNumber);
    void HaveSomeArrows(int arrowKind);
    void IncreaseTotalMinutes();
    void DoubleCombo();
    void TripleCombo();
    void QuadCombo();
    void QuintupleCombo();
    void HextupleCombo();
    void SeptupleCombo();
    void OctupleCombo();
    void ResetDailyCounters();

    /// Every achievement, in list order.
    const std::vector<Achievement>& GetAchievements() const { return achievements; }
    int GetDailyPigs() const { return dailyDeadPigs; }
    int GetDailyBalloons() const { return dailyBalloons; }

    void Awake() override;
    void OnDestroy() override;
    bool IsCentralSingleton() const override { return true; }
    void ReportFields(engine::Fields& f) const override;

private:
    static engine::Handle<AchievementManager> Instance;

    /// The achievement under `id`, or nullptr.
    Achievement* Find(const std::string& id);
    /// The achievement an event counts for; a missing one is logged (once per id).
    Achievement* Counted(const std::string& id);
    /// Drops what the list cannot count with: ids given twice, next levels that are not in the
    /// list or that lead round in a loop. Each is logged.
    void CheckList();
    /// One shot burst `balloons` balloons (2 to 8, 8 for eight or more).
    void Combo(int balloons);
    void ShowCombo(const char* text, int points, const char* id);
    void SetPracticeStartTime(float realTime) { practiceStartTime = realTime; }
    void SetPracticeEndTime(float realTime) { practiceEndTime = realTime; }
    void PracticeBalloonPopped(int count) { practicePoppedBalloons = count; }
    /// Joins the events of the lower layers it counts; leaves them when it goes.
    void Listen();
    void StopListening();

    /// The events of the lower layers it counts, for as long as it lives.
    std::vector<engine::Subscription> subscriptions;
    /// Ids asked for that the list does not have, each logged once.
    std::vector<std::string> missingIds;
};

}  // namespace hamfall
