/*
 * Turns game events into progress on a list of achievements, and shows and scores combos. Awake
 * settles the one live instance, checks the list, fills in saved progress and maps ids to entries;
 * Listen then ties the events to the handlers here. The handlers keep plain counters and pass
 * results to AddProgressToAchievement or SetAchievementToValue, which drop practice play and walk
 * along a chain of next levels. The id map points into the achievements vector, so the vector must
 * be final before the map is filled and stay in place afterwards.
 */
#include "progress/AchievementManager.h"

#include "combat/Arrow.h"
#include "combat/Balloon.h"
#include "combat/BottomTrigger.h"
#include "combat/GunHandler.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "game/BackgroundManager.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "game/PlayState.h"
#include "game/Spawn.h"
#include "progress/AlertDisplay.h"
#include "ui/ButtonPracticeDone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>

namespace hamfall {

namespace {

// A count from the save: a tampered or broken one (NaN would never grow, a negative one would
// need more than the goal) starts again from 0, saying which key was off.
float StoredProgress(const std::string& id) {
    const float saved = engine::PlayerPrefs::GetFloat(id, 0);
    // isfinite rejects NaN and both infinities. A stored 0 passes without a warning.
    if (std::isfinite(saved) && saved >= 0) return saved;
    engine::Log::Warning(engine::Format("Save file: \"{0}\" was {1}, read as 0", id, saved));
    return 0;
}

}  // namespace

// Awake sets this and OnDestroy resets it for the same object, so a rejected duplicate leaves it
// alone.
engine::Handle<AchievementManager> AchievementManager::Instance;

namespace {

// The per-kind achievements, normal to heavy.
constexpr std::array<const char*, 5> kShootIds = {"shoot5", "shoot5double", "shoot5fire", "shoot5metal", "shoot5heavy"};
// Indexed by arrow kind like kShootIds, and HaveSomeArrows reads the ammunition at the same index:
// kind 2 gives "shoot5fire" and "have100fire". The orders have to stay in step.
constexpr std::array<const char*, 5> kHaveIds = {"have100normal", "have100double", "have100fire", "have100metal",
                                                 "have100heavy"};

// A day's own goal: from its `pigs`-th kill on, each kill of that day adds `pigs`.
struct DayGoal {
    // Counted from 1, as DayNumber() returns it.
    int day;
    // Both the kills needed on that day and the amount added.
    int pigs;
    const char* id;
};
// PigKill compares the day for equality, so days without an entry, such as 8 and 9, have no goal
// of their own.
constexpr std::array<DayGoal, 8> kDayGoals = {{{1, 10, "kill10pigsd1"},
                                               {2, 20, "kill20pigsd2"},
                                               {3, 20, "kill20pigsd3"},
                                               {4, 25, "kill25pigsd4"},
                                               {5, 25, "kill25pigsd5"},
                                               {6, 30, "kill30pigsd6"},
                                               {7, 30, "kill30pigsd7"},
                                               {10, 35, "kill35pigsd10"}}};

// The early days the pig and treasure counters look at.
constexpr int kLastEarlyDay = 5;
constexpr int kLastFirstTenDay = 10;
// This and the next three are both the count to reach and the amount then credited.
constexpr int kPigsEarlyDays = 30;
constexpr int kPigsLaterDays = 50;
constexpr int kPigsFirstTen = 150;
constexpr int kTreasuresFirstTen = 150;
// Each tick of the spawner is a quarter of a minute of day time.
constexpr float kMinutesPerTick = 0.25f;

// What a practice earns is not kept: the practice is a rehearsal of the day that follows.
bool InPractice() {
    // Without a spawner nothing counts as practice, so events are credited.
    const Spawn* spawner = Spawn::GetInstance();
    if (!spawner) return false;
    const PlayState state = spawner->currentPlayState;
    return state == PlayState::PRACTICE_GUN || state == PlayState::PRACTICE_FLUFFY;
}

// The day counted from 1: a day count of 0 gives day 1. Without a game manager the result is also
// 1.
int DayNumber() {
    const GameManager* gm = GameManager::GetInstance();
    return (gm ? gm->GetDayCount() : 0) + 1;
}

}  // namespace

// ---- The instance ---------------------------------------------------------------------------------

AchievementManager* AchievementManager::Create() {
    if (AchievementManager* live = GetInstance()) return live;
    return engine::GameObject::Create("AchievementManager")->AddComponent<AchievementManager>();
}

// The order matters: the instance is settled first, then the list is checked, the map filled and
// the counters cleared. The events are joined last, so no handler meets a half-built map.
void AchievementManager::Awake() {
    if (AchievementManager* live = GetInstance(); live && live != this) {
        // The progress counted so far stays with the first manager.
        engine::Log::Warning("A second AchievementManager was made; the first one stays");
        // Returning here leaves the duplicate without subscriptions, so no event is counted twice.
        engine::Destroy(this);
        return;
    }
    engine::DontDestroyOnLoad(&GetGameObject());
    Instance = this;
    if (achievements.empty()) achievements = AchievementList::Current().achievements;
    // Has to run before the map is filled: it replaces the vector, and pointers taken earlier
    // would dangle.
    CheckList();
    myAchievements.clear();
    for (Achievement& a : achievements) {
        a.SetProgress(StoredProgress(a.id));
        // The map holds addresses of vector elements, so adding, removing or reordering entries
        // from here on would break Find.
        myAchievements[a.id] = &a;
    }
    // These counters start from 0 with a new manager; what is read back from the preferences is
    // the progress of each achievement.
    stolenTreasureInRow = deadPigsd1d5 = deadPigsd6d10 = deadPigsd1d10 = dailyDeadPigs = dailyBalloons = 0;
    treasuresUntilD10 = practicePoppedBalloons = practiceFiredArrows = 0;
    practiceStartTime = practiceEndTime = 0;
    Listen();
}

void AchievementManager::OnDestroy() {
    // A duplicate rejected in Awake must not reset Instance, which belongs to the live manager.
    if (Instance.Get() != this) return;
    // The handlers capture this, so they have to be gone before the object is.
    StopListening();
    myAchievements.clear();
    Instance.Reset();
}

// Works in three passes, each relying on the one before: entries without a usable id go, then next
// levels that name no kept entry, then links that close a loop. After that the walks in the
// progress methods are sure to end.
void AchievementManager::CheckList() {
    std::set<std::string> ids;
    std::vector<Achievement> kept;
    kept.reserve(achievements.size());
    for (Achievement& a : achievements) {
        // An empty nextLevel marks the end of a chain, so an entry with an empty id would be found
        // there and carry the chain on.
        if (a.id.empty()) {
            engine::Log::Error("Achievements: an entry without an id is left out");
            continue;
        }
        // insert reports false when the id is already in the set, so the first entry in list order
        // wins.
        if (!ids.insert(a.id).second) {
            engine::Log::Error("Achievements: \"" + a.id + "\" is listed twice; the second is left out");
            continue;
        }
        // The set keeps its own copy of the id, so the entry can be moved out; the old vector is
        // replaced just below.
        kept.push_back(std::move(a));
    }
    achievements = std::move(kept);
    for (Achievement& a : achievements) {
        if (a.nextLevel.empty() || ids.contains(a.nextLevel)) continue;
        engine::Log::Error("Achievements: the next level \"" + a.nextLevel + "\" of \"" + a.id +
                           "\" is not in the list; it is dropped");
        a.nextLevel.clear();
    }
    // A chain that comes back on itself would be followed for ever.
    for (Achievement& start : achievements) {
        // Follows the chain from each entry in turn. With A to B to A, the walk from A has seen
        // both when B points back, so B's link is cleared and A to B remains. An entry naming
        // itself is caught on the first step.
        std::set<std::string> seen = {start.id};
        Achievement* at = &start;
        while (at && !at->nextLevel.empty()) {
            if (!seen.insert(at->nextLevel).second) {
                engine::Log::Error("Achievements: the next level \"" + at->nextLevel + "\" of \"" + at->id +
                                   "\" leads round in a loop; it is dropped");
                at->nextLevel.clear();
                break;
            }
            const std::string& next = at->nextLevel;
            auto it = std::find_if(achievements.begin(), achievements.end(),
                                   [&](const Achievement& a) { return a.id == next; });
            at = it == achievements.end() ? nullptr : &*it;
        }
    }
}

void AchievementManager::Listen() {
    // Dropping the old subscriptions first keeps a repeated call from counting events twice.
    subscriptions.clear();
    subscriptions.push_back(GameManager::ArrowsAdded().Listen([this](int kind) { HaveSomeArrows(kind); }));
    subscriptions.push_back(GameManager::ScoreAchieved().Listen([this](int total) { AchievedScore(total); }));
    subscriptions.push_back(GameManager::TreasureStolen().Listen([this] { StolenTreasures(); }));
    subscriptions.push_back(GameManager::ProgressReset().Listen([this] { ResetAll(); }));
    subscriptions.push_back(BackgroundManager::NewDay().Listen([this] { ResetDailyCounters(); }));
    subscriptions.push_back(BackgroundManager::DayStarted().Listen([this](int day) { Days(day); }));
    subscriptions.push_back(
        BackgroundManager::GunPracticeStarted().Listen([this](float realTime) { SetPracticeStartTime(realTime); }));
    subscriptions.push_back(Spawn::QuarterMinutePlayed().Listen([this] { IncreaseTotalMinutes(); }));
    subscriptions.push_back(Spawn::PracticeStarted().Listen([this] { ResetPracticeCounters(); }));
    subscriptions.push_back(Spawn::PracticeBalloonPopped().Listen([this](int count) { PracticeBalloonPopped(count); }));
    subscriptions.push_back(ButtonPracticeDone::GunPracticeEnded().Listen([this](float realTime) {
        SetPracticeEndTime(realTime);
        ReportPracticePoppedBalloons();
    }));
    subscriptions.push_back(Arrow::BalloonShot().Listen([this](int kind) { BallonShoot(kind); }));
    subscriptions.push_back(Arrow::PigShot().Listen([this] { PigShoot(); }));
    subscriptions.push_back(Arrow::FallingPigShot().Listen([this] { FallingPigShot(); }));
    subscriptions.push_back(Arrow::ComboShot().Listen([this](int balloons) { Combo(balloons); }));
    subscriptions.push_back(GunHandler::PracticeArrowFired().Listen([this] { PracticeFireArrow(); }));
    subscriptions.push_back(Balloon::FormationCleared().Listen([this] { FullComplex(); }));
    subscriptions.push_back(BottomTrigger::TreasureCollected().Listen([this] { CollectTreasure(); }));
    subscriptions.push_back(BottomTrigger::PigKilled().Listen([this] { PigKill(); }));
}

void AchievementManager::StopListening() { subscriptions.clear(); }

// ---- Progress -------------------------------------------------------------------------------------

Achievement* AchievementManager::Find(const std::string& id) {
    // A miss is normal at the end of a chain, where nextLevel is empty, so it is not logged here.
    auto it = myAchievements.find(id);
    return it == myAchievements.end() ? nullptr : it->second;
}

// Used for the first id of a walk, where a miss means the list lacks an entry. The steps along the
// chain use Find.
Achievement* AchievementManager::Counted(const std::string& id) {
    Achievement* a = Find(id);
    if (!a && std::find(missingIds.begin(), missingIds.end(), id) == missingIds.end()) {
        // Once per id: the events come many times a second.
        missingIds.push_back(id);
        engine::Log::Warning("Achievements: there is no \"" + id + "\" in the list; it is not counted");
    }
    return a;
}

// Goes on to the next level for as long as AddToProgress returns true. The amount is passed on
// whole, not split: one shot adds 1 to each level visited.
void AchievementManager::AddProgressToAchievement(const std::string& id, float amount) {
    if (InPractice()) return;
    // Every level of a chain counts the same events; the list check keeps the chain finite.
    for (Achievement* a = Counted(id); a && a->AddToProgress(amount);) a = Find(a->nextLevel);
}

void AchievementManager::SetAchievementToValue(const std::string& id, float value) {
    if (InPractice()) return;
    // The same walk with an absolute value: a score of 12000 is given as 12000 to each level
    // visited.
    for (Achievement* a = Counted(id); a && a->SetToValue(value);) a = Find(a->nextLevel);
}

void AchievementManager::ResetAll() {
    // The preferences are saved once, after the whole list is reset. Running counters such as the
    // day's pigs are not touched.
    for (Achievement& a : achievements) a.Reset();
    engine::PlayerPrefs::Save();
}

// ---- Events ---------------------------------------------------------------------------------------

void AchievementManager::BallonShoot(int arrowKind) {
    // AddProgressToAchievement has its own practice check; this one keeps dailyBalloons free of
    // practice hits.
    if (InPractice()) return;
    dailyBalloons += 1;
    // The lower bound is tested before the cast, since a negative kind would turn into a huge
    // index. A kind outside the table still counts for the day and for the overall goal.
    if (arrowKind >= 0 && arrowKind < static_cast<int>(kShootIds.size()))
        AddProgressToAchievement(kShootIds[static_cast<std::size_t>(arrowKind)], 1);
    AddProgressToAchievement("shoot300overall", 1);
}

// Needs no practice check, as it is fed by the practice's own event; ResetPracticeCounters starts
// it again.
void AchievementManager::PracticeFireArrow() { practiceFiredArrows += 1; }

void AchievementManager::ResetPracticeCounters() {
    practicePoppedBalloons = 0;
    practiceFiredArrows = 0;
}

void AchievementManager::PigShoot() { AddProgressToAchievement("shoot20pigs", 1); }

void AchievementManager::FallingPigShot() { AddProgressToAchievement("shoot20fallingpigs", 1); }

// Raises the counters before testing the goals, so the current kill is included in each
// comparison.
void AchievementManager::PigKill() {
    // The counters feed later goals, so a practice's pigs stay out of them too.
    if (InPractice()) return;
    // A kill ends the run of thefts: after two stolen treasures and a kill, the next theft counts
    // as 1 again.
    stolenTreasureInRow = 0;
    AddProgressToAchievement("kill20pigs", 1);
    dailyDeadPigs += 1;

    const int d = DayNumber();
    // A kill on day 3 raises the ten-day and the early counter, one on day 7 the ten-day and the
    // later counter.
    if (d <= kLastFirstTenDay) deadPigsd1d10 += 1;
    if (d > kLastEarlyDay) {
        deadPigsd6d10 += 1;
    } else {
        deadPigsd1d5 += 1;
    }
    // On day 2 the 19th kill adds nothing here and the 20th adds 20.
    for (const DayGoal& goal : kDayGoals)
        if (goal.day == d && dailyDeadPigs >= goal.pigs)
            AddProgressToAchievement(goal.id, static_cast<float>(goal.pigs));

    // The 30th kill credits 30 and restarts the counter, so the next credit takes 30 more kills.
    if (d <= kLastEarlyDay && deadPigsd1d5 >= kPigsEarlyDays) {
        AddProgressToAchievement("kill30pigsd1_5", kPigsEarlyDays);
        deadPigsd1d5 = 0;
    }
    // From day 11 on, none of the goals below apply.
    if (d > kLastFirstTenDay) return;
    if (deadPigsd1d10 >= kPigsFirstTen) AddProgressToAchievement("kill150pigsd1_10", kPigsFirstTen);
    // Works like the early days' goal: the 50th kill credits 50 and restarts the count.
    if (d > kLastEarlyDay && deadPigsd6d10 >= kPigsLaterDays) {
        AddProgressToAchievement("kill50pigsd6_10", kPigsLaterDays);
        deadPigsd6d10 = 0;
    }
}

void AchievementManager::FullComplex() { AddProgressToAchievement("shoot10complex", 1); }

void AchievementManager::CollectTreasure() {
    // Keeps treasuresUntilD10 free of practice treasures.
    if (InPractice()) return;
    treasuresUntilD10 += 1;
    AddProgressToAchievement("get50treasures", 1);
    // The goal is set in one go: up to the 149th treasure nothing is recorded for it, and the
    // 150th sets 150 if it falls on day 10 or earlier.
    if (DayNumber() <= kLastFirstTenDay && treasuresUntilD10 >= kTreasuresFirstTen)
        SetAchievementToValue("get150trasuresd10", kTreasuresFirstTen);
}

void AchievementManager::StolenTreasures() {
    if (InPractice()) return;
    stolenTreasureInRow += 1;
    // The length of the run is handed on as a value, so three thefts with no kill between them
    // give 3.
    SetAchievementToValue("escape5", static_cast<float>(stolenTreasureInRow));
}

// The argument is a total, not a gain, so it is set; adding it would count earlier points again.
void AchievementManager::AchievedScore(int totalScore) {
    SetAchievementToValue("score10k", static_cast<float>(totalScore));
}

void AchievementManager::Days(int dayNumber) { SetAchievementToValue("day2", static_cast<float>(dayNumber)); }

void AchievementManager::HaveSomeArrows(int arrowKind) {
    // The event gives just the kind and the amount is read from the game manager, so without one
    // there is nothing to record.
    const GameManager* gm = GameManager::GetInstance();
    // Arrows handed out at the menu (a new game, a reward) are not the player's doing.
    if (!gm || gm->GetState() == GameState::MENU) return;
    // Guards both the id table and the ammunition lookup, which share this index.
    if (arrowKind < 0 || arrowKind >= static_cast<int>(kHaveIds.size())) return;
    const auto kind = static_cast<std::size_t>(arrowKind);
    // The stock held now, not the number just added: going from 90 to 105 sets 105.
    SetAchievementToValue(kHaveIds[kind], static_cast<float>(gm->GetAmmunition()[kind]));
}

// Four ticks make one minute, so 80 ticks add up to 20.
void AchievementManager::IncreaseTotalMinutes() { AddProgressToAchievement("playfor20m", kMinutesPerTick); }

// Clears what belongs to a single day; the pig and treasure counters that span several days run
// on.
void AchievementManager::ResetDailyCounters() {
    dailyDeadPigs = 0;
    dailyBalloons = 0;
    // A day set up anew (also a restart) gives back the treasures stolen in the day left, so a
    // run of thefts must not carry over into it.
    ResetStolenTreasures();
}

// ---- Combos ---------------------------------------------------------------------------------------

void AchievementManager::ShowCombo(const char* text, int points, const char* id) {
    // The display, the score and the achievement do not depend on each other: a missing display or
    // game manager skips just its own part.
    if (AlertDisplay* display = AlertDisplay::GetInstance()) display->DisplayCombo(text, {0, 0, 0});
    // The points are dropped by the game manager where score does not count, and the
    // achievement by the practice rule.
    if (GameManager* gm = GameManager::GetInstance()) gm->AddToScore(points);
    // A null id stands for a combo that pays points but counts for no achievement.
    if (id) AddProgressToAchievement(id, 1);
}

// In each of these the bonus stands twice, in the shown text and as the points paid. Nothing links
// the two, so they have to be changed together.
void AchievementManager::DoubleCombo() { ShowCombo("^02X Combo\n^1+2 500", 2500, "doublecombo20"); }
void AchievementManager::TripleCombo() { ShowCombo("^03x Combo\n^1+7 500", 7500, "triplecombo20"); }
void AchievementManager::QuadCombo() { ShowCombo("^04X Combo\n^1+12 500", 12500, "quadcombo20"); }
// From five balloons on, a combo pays points alone.
void AchievementManager::QuintupleCombo() { ShowCombo("^05X Combo\n^1+15 000", 15000, nullptr); }
void AchievementManager::HextupleCombo() { ShowCombo("^06X Combo\n^1+17 500", 17500, nullptr); }
void AchievementManager::SeptupleCombo() { ShowCombo("^07X Combo\n^1+20 000", 20000, nullptr); }
void AchievementManager::OctupleCombo() { ShowCombo("^08X Combo\n^1+25 000", 25000, nullptr); }

void AchievementManager::Combo(int balloons) {
    // Eleven balloons are treated as 8; 0 or 1 reaches the default and does nothing.
    switch (std::min(balloons, 8)) {
        case 2:
            DoubleCombo();
            break;
        case 3:
            TripleCombo();
            break;
        case 4:
            QuadCombo();
            break;
        case 5:
            QuintupleCombo();
            break;
        case 6:
            HextupleCombo();
            break;
        case 7:
            SeptupleCombo();
            break;
        case 8:
            OctupleCombo();
            break;
        default:
            break;
    }
}

// ---- State dump -----------------------------------------------------------------------------------

void AchievementManager::ReportFields(engine::Fields& f) const {
    f("stolenTreasureInRow", stolenTreasureInRow)("deadPigsd1d5", deadPigsd1d5)("deadPigsd6d10", deadPigsd6d10);
    f("deadPigsd1d10", deadPigsd1d10)("dailyDeadPigs", dailyDeadPigs)("dailyBalloons", dailyBalloons);
    f("treasuresUntilD10", treasuresUntilD10)("practicePoppedBalloons", practicePoppedBalloons);
    f("practiceFiredArrows", practiceFiredArrows)("practiceStartTime", practiceStartTime);
    f("practiceEndTime", practiceEndTime);
    // The map sorts the progress by id, while the reached ids keep the list's order.
    std::map<std::string, float> progress;
    std::vector<std::string> reached;
    for (const Achievement& a : achievements) {
        progress[a.id] = a.currentProgress;
        if (a.reached) reached.push_back(a.id);
    }
    f("achievements", static_cast<int>(achievements.size()))("progress", progress)("reached", reached);
}

}  // namespace hamfall
