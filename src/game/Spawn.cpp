/*
 * Steps a day through its play states, one fixed step at a time, and creates what the current day
 * record asks for. Day time advances while the game manager is PLAYING, and each kind of arrival
 * has a due time that is compared with it and then pushed on. An ordinary day goes from PLAYING to
 * BOSS, then through NEXTDAY or GAMEOVER to INGAMEPANEL and PAUSED; the final battle joins that
 * path at GAMEOVER. ResetDay has to come before a day is played, since it picks the record and
 * restarts the clocks, but it leaves the play state to its caller.
 */
#include "game/Spawn.h"

#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Installed.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "game/BackgroundManager.h"
#include "game/DayContent.h"
#include "game/DayNumbers.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/IAlerts.h"
#include "game/IFinalBoss.h"
#include "game/IPanelStack.h"
#include "game/ISpawnedUnits.h"
#include "game/ParticleFX.h"
#include "util/Tween.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>

namespace hamfall {

engine::Handle<Spawn> Spawn::Instance;

namespace {

using engine::GameObject;
using engine::Vector3;

// Where things enter: formations and pickups below the view, flies lower left of the middle.
constexpr float kEntryZ = -1;
const Vector3 kFlyEntry{800, -40, -3};
// A pickup goes to the side away from the last formation.
constexpr float kPickupSplitX = 700;
constexpr float kPickupRightX = 1200;
constexpr float kPickupLeftX = 400;

// Rolls from 0 to 70 take a highlighted formation, higher ones take a number from the day's range.
constexpr int kHighlightedShare = 70;
constexpr float kGunPracticePace = 1.5f;
constexpr float kPracticeFlyMin = 1.5f;
constexpr float kPracticeFlySpread = 3;
constexpr float kQuarterMinute = 15;
constexpr int kFirstFlyDay = 3;
constexpr int kTopGear = 3;
// Of the last ten shots, 9 or 10 hits shift up, 0 to 4 shift down, and 5 to 8 keep the gear.
constexpr int kHitsToGearUp = 9;
constexpr int kHitsToGearDown = 4;
constexpr int kGearCheckEvery = 5;
constexpr float kMusicFade = 0.8f;
constexpr float kFireworksZ = -256;
constexpr int kFirstCheeringDay = 2;
constexpr int kReadyAfterBalloons = 3;

// "Anchor_LC" stands on the left edge of the view: the button slides in from beyond it and stops
// with its whole 420 units in sight.
const Vector3 kReadyButtonFrom{-260, -87, -240};
const Vector3 kReadyButtonTo{270, -87, -240};
constexpr float kReadyButtonSlide = 0.8f;
const Vector3 kHandOffset{0, 0, -10};
constexpr float kHandDelay = 10;
constexpr float kHandShow = 5;
constexpr float kHandHide = 20;
const Vector3 kKingLocal{-300, 1350, 100};
// The reference frame's centre, where "Anchor_MC" stands when it is there.
const Vector3 kScreenCentre{1024, 768, 0};

void FadeOut(const std::string& id) {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->RemoveSource(id, kMusicFade);
}

void Play(const std::string& id, bool loop = false) {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound(id, loop);
}

// A world point at a local place under an anchor; the anchor-less scene puts it about the centre.
Vector3 UnderAnchor(const GameObject* anchor, const Vector3& local) {
    // Without an anchor the local offset is added as it is, with no rotation or scale: kKingLocal
    // then gives (724, 2118, 100).
    return anchor ? anchor->GetTransform().TransformPoint(local) : kScreenCentre + local;
}

std::string PathOf(const engine::Template* t) { return t ? t->Path() : std::string(); }

// Enum lists are written as their integer values. nlohmann's default object sorts its keys, so the
// dumped text does not follow the order used here.
nlohmann::json DayJson(const DayPrefs& d) {
    nlohmann::json kinds = nlohmann::json::array();
    for (ArrowTypes k : d.addonDistribution) kinds.push_back(static_cast<int>(k));
    nlohmann::json magic = nlohmann::json::array();
    for (MagicAddon m : d.magicAddons) magic.push_back(static_cast<int>(m));
    return {{"backgroundNumber", d.backgroundNumber},
            {"highlightedComplexes", d.highlightedComplexes},
            {"unitRangeStart", d.unitRangeStart},
            {"unitRangeEnd", d.unitRangeEnd},
            {"addonDistribution", kinds},
            {"addonAmounts", d.addonAmounts},
            {"magicAddonRate", d.magicAddonRate},
            {"magicAddons", magic},
            {"speedMultiplier", d.speedMultiplier},
            {"defUnitFrequency", d.defUnitFrequency},
            {"InitialAmmo", d.InitialAmmo},
            {"hpUntilNextAddon", d.hpUntilNextAddon},
            {"dailyBoss", d.dailyBoss}};
}

}  // namespace

// The event is made at the first call and belongs to no Spawn, so listeners can subscribe before a
// spawner exists and stay subscribed when one is replaced. The two events below work the same way.
engine::Event<>& Spawn::QuarterMinutePlayed() {
    static engine::Event<> e;
    return e;
}

engine::Event<>& Spawn::PracticeStarted() {
    static engine::Event<> e;
    return e;
}

engine::Event<int>& Spawn::PracticeBalloonPopped() {
    static engine::Event<int> e;
    return e;
}

// ---- The instance ---------------------------------------------------------------------------------

void Spawn::Awake() {
    if (Spawn* live = GetInstance(); live && live != this) {
        // The day under way stays with the first script.
        engine::Log::Warning("A second Spawn was made; the first one stays");
        engine::Destroy(this);
        return;
    }
    Instance = this;
    Manager = GameManager::GetInstance();
    // Without records the whole day content is loaded, templates included. With records but no
    // templates, only the templates are looked up; with both set, neither is touched.
    if (DayDefaults.empty()) {
        ApplyDayContent(DayContent::LoadGameContent());
    } else if (complexes.empty()) {
        // Records set with the scene: look up every formation they may send.
        int largest = -1;
        // A highlighted number may lie beyond every range: with ranges up to 12 and a highlighted
        // 20, the lookup must run to 20.
        for (const DayPrefs& d : DayDefaults) {
            largest = std::max(largest, d.unitRangeEnd);
            for (int n : d.highlightedComplexes) largest = std::max(largest, n);
        }
        LoadComplexes(largest);
    }
    nextFly = flyRateMin;
    accuracy = kStartAccuracy;
    // The gear indexes the four-entry gearbox on the next line, so a value set from outside is
    // first brought into 0 to 3.
    currentGear = std::clamp(currentGear, 0, kTopGear);
    masterSpeedMultiplier = gearbox[static_cast<std::size_t>(currentGear)];
}

void Spawn::OnDestroy() {
    // A duplicate that Awake turned away also ends up here, and it must not clear the handle of
    // the spawner that stayed.
    if (Instance.Get() != this) return;
    Instance.Reset();
}

void Spawn::ApplyDayContent(const DayContent& content) {
    DayDefaults = content.days;
    gearbox = content.gearbox;
    flyRateMin = content.flyRateMin;
    flyRateMax = content.flyRateMax;
    // The clamp protects just this index; `currentGear` itself is left as it was.
    masterSpeedMultiplier = gearbox[static_cast<std::size_t>(std::clamp(currentGear, 0, kTopGear))];
    complexes.clear();
    LoadComplexes(content.LargestFormationNumber());
}

void Spawn::LoadComplexes(int largestNumber) {
    // One slot more than the largest number, so a formation's number is its index; -1 or less
    // leaves the list empty. Numbers without a template keep their slot as nullptr.
    complexes.assign(static_cast<std::size_t>(std::max(largestNumber + 1, 0)), nullptr);
    std::string missing;
    for (int n = 0; n <= largestNumber; ++n) {
        complexes[static_cast<std::size_t>(n)] = engine::Resources::Load(DayContent::FormationPath(n));
        if (!complexes[static_cast<std::size_t>(n)]) missing += (missing.empty() ? "" : ", ") + std::to_string(n);
    }
    // One line for all of them: a build without formation art would otherwise fill the log.
    if (!missing.empty() && warnedTemplates.insert("Formations/").second)
        engine::Log::Warning("Spawn: no formation templates for " + missing + "; those formations are skipped");
}

void Spawn::WarnMissing(const std::string& path, const std::string& what) {
    // insert reports false for a path already in the set, which is what limits the warning to one
    // per path and spawner.
    if (!warnedTemplates.insert(path).second) return;
    engine::Log::Warning(engine::Format("Spawn: no template \"{0}\"; {1} is skipped", path, what));
}

// ---- Reading the day --------------------------------------------------------------------------------

const DayPrefs& Spawn::Today() const {
    // Today returns a reference, so the fallback has to outlive the call. A reference into
    // DayDefaults, in turn, is good only until ApplyDayContent replaces the records.
    static const DayPrefs standIn{};
    if (currentDay < 0 || currentDay >= static_cast<int>(DayDefaults.size())) return standIn;
    return DayDefaults[static_cast<std::size_t>(currentDay)];
}

int Spawn::DayCount() const {
    const GameManager* gm = Manager.Get();
    return gm ? gm->GetDayCount() : 0;
}

float Spawn::UnitInterval() const {
    // A gearbox with a zero gear would send formations every step.
    const float speed = masterSpeedMultiplier > 0 ? masterSpeedMultiplier : 1;
    // A higher gear shortens the wait: a frequency of 3 seconds at factor 1.5 gives 2 seconds.
    return Today().defUnitFrequency / speed;
}

// Both ends are possible, so there are 101 outcomes and 100 is one of them. Callers that need an
// index reduce the result modulo the list size.
int Spawn::RandomPercent() { return engine::Mathf::RoundToInt(engine::Random::Value() * 100); }

float Spawn::GetSpeedMultiplier() const { return Today().speedMultiplier; }

ArrowTypes Spawn::GetAddonType() const {
    const auto& kinds = Today().addonDistribution;
    if (kinds.empty()) {
        engine::Log::Warning(engine::Format("Spawn: day {0} has no arrow pickups; a normal one is given", currentDay));
        return ArrowTypes::normal;
    }
    // With four kinds a roll of 47 gives index 3. A kind listed more than once in the record is
    // drawn more often.
    return kinds[static_cast<std::size_t>(RandomPercent()) % kinds.size()];
}

int Spawn::GetDailyAmounts(int idx) const {
    const auto& amounts = Today().addonAmounts;
    if (idx < 0 || idx >= static_cast<int>(amounts.size())) {
        engine::Log::Warning(engine::Format("Spawn: day {0} has no pickup amount {1}", currentDay, idx));
        return 0;
    }
    return amounts[static_cast<std::size_t>(idx)];
}

int Spawn::GetMagicAddonsLength() const { return static_cast<int>(Today().magicAddons.size()); }

MagicAddon Spawn::GetMagicAdddonType(int idx) const {
    const auto& kinds = Today().magicAddons;
    // An index outside the list is answered quietly with NONE, unlike GetDailyAmounts, which logs
    // a warning.
    if (idx < 0 || idx >= static_cast<int>(kinds.size())) return MagicAddon::NONE;
    return kinds[static_cast<std::size_t>(idx)];
}

int Spawn::GetBgNumberForDay(int day) const {
    const int d = std::clamp(day, 0, kLastOrdinaryDay);
    // The record list may be shorter than the range of days; days past its end get the background
    // manager's default world.
    if (d >= static_cast<int>(DayDefaults.size())) return BackgroundManager::DefaultWorldForDay(d);
    return DayDefaults[static_cast<std::size_t>(d)].backgroundNumber;
}

// ---- The day ----------------------------------------------------------------------------------------

void Spawn::ResetDay() {
    if (!Manager) Manager = GameManager::GetInstance();
    GameManager* gm = Manager.Get();
    // Days past the last ordinary one reuse its record, while the manager's own day count stays
    // unclamped.
    currentDay = std::clamp(DayCount(), 0, kLastOrdinaryDay);
    const DayPrefs& day = Today();
    // Zero makes the first formation due on the first step, whereas the first magic pickup waits
    // one full interval.
    nextUnit = 0;
    nextAddon = day.magicAddonRate;
    // With bounds of 15 and 25 seconds, a random value of 0.4 puts the first fly at 19 seconds.
    nextFly = flyRateMin + engine::Random::Value() * (flyRateMax - flyRateMin);
    bossLaunched = false;
    bossMissing = false;
    lastUnitXpos = 0;
    elapsedTime = 0;
    nextMinute = kQuarterMinute;
    hpCounter = 0;
    // Without a manager the clocks are still reset, but the battle's time limit and the arrows
    // stay as they are.
    if (!gm) return;
    finalBossTime = gm->GetDayLength();
    for (int kind = 0; kind < kArrowKinds; ++kind) {
        const int minimum = day.InitialAmmo[static_cast<std::size_t>(kind)];
        // The minimum tops up and does not take away: with a minimum of 20, 5 arrows become 20 and
        // 30 stay 30. This runs before the merge, so held-back arrows come on top of the minimum.
        if (minimum > 0 && gm->GetAmmunition()[static_cast<std::size_t>(kind)] < minimum)
            gm->SetArrowAmount(kind, minimum, true);
    }
    MergeAndSaveAllArrows();
}

void Spawn::MergeAndSaveAllArrows() {
    GameManager* gm = Manager.Get();
    if (!gm) return;
    // The held-back arrows must be added before the save, or the saved amounts would lack them.
    gm->AddRewardedToNormalAmmo();
    gm->SaveArrows();
    gm->EnableArrowButtons();
}

void Spawn::FixedUpdate() {
    if (!Manager) Manager = GameManager::GetInstance();
    const GameManager* gm = Manager.Get();
    // Day time stands still under panels and transitions.
    if (!gm || gm->GetState() != GameState::PLAYING) return;
    elapsedTime += engine::Time::FixedDeltaTime();
    const int dayCount = gm->GetDayCount();
    const DayPrefs& day = Today();

    switch (currentPlayState) {
        case PlayState::PLAYING:
            if (elapsedTime > nextUnit) {
                // The next time counts from now and not from the missed due time, so a late step
                // does not cause a burst of formations.
                nextUnit = elapsedTime + UnitInterval();
                // The switch happens as soon as the next formation would fall into the boss's
                // lead. For a day of 90 seconds at an interval of 4, a formation due at 82 would
                // be followed by one at 86, past 85, so the boss state starts at 82 and the
                // formation due then is not sent.
                if (nextUnit > gm->GetDayLength() - kBossLead) {
                    currentPlayState = PlayState::BOSS;
                    nextUnit += kBossLead;
                } else {
                    CreateUnit();
                }
            }
            if (elapsedTime > nextAddon) {
                if (!day.magicAddons.empty()) {
                    nextAddon = elapsedTime + day.magicAddonRate;
                    CreateAddon();
                } else {
                    // Parks the timer, so the empty list is not looked at again on every step.
                    nextAddon = kNoMoreAddons;
                }
            }
            // The gate uses the manager's day count, not the clamped record index. On earlier days
            // the fly simply stays due without being sent.
            if (elapsedTime > nextFly && dayCount >= kFirstFlyDay) {
                nextFly = elapsedTime + flyRateMin + engine::Random::Value() * (flyRateMax - flyRateMin);
                CreateFly();
            }
            if (elapsedTime > nextMinute) {
                nextMinute = elapsedTime + kQuarterMinute;
                QuarterMinutePlayed().Invoke();
            }
            break;
        case PlayState::PRACTICE_GUN:
            // Written on every practice step, and CheckAccuracy returns early in practice, so no
            // gear changes it meanwhile. The 1 stays after practice until a gear check or new day
            // content sets the factor again.
            masterSpeedMultiplier = 1;
            if (elapsedTime > nextUnit) {
                // The pace divides the day's interval directly, without the gear: 3 seconds become
                // 2.
                nextUnit = elapsedTime + day.defUnitFrequency / kGunPracticePace;
                CreateUnit();
            }
            break;
        case PlayState::PRACTICE_FLUFFY:
            masterSpeedMultiplier = 1;
            if (elapsedTime > nextUnit) {
                nextUnit = elapsedTime + day.defUnitFrequency;
                CreateUnit();
            }
            if (elapsedTime > nextFly && dayCount >= kFirstFlyDay) {
                // Practice flies come 1.5 to 4.5 seconds apart instead of at the day's fly rate.
                nextFly = elapsedTime + kPracticeFlyMin + engine::Random::Value() * kPracticeFlySpread;
                CreateFly();
            }
            break;
        case PlayState::BOSS:
            if (!bossLaunched) LaunchBoss();
            // Without a boss to fight, the day is won when its time is up.
            if (bossMissing && elapsedTime >= gm->GetDayLength()) {
                engine::Log::Info(engine::Format("Spawn: day {0} ends won without a boss", dayCount));
                currentPlayState = PlayState::NEXTDAY;
            }
            break;
        case PlayState::NEXTDAY:
        case PlayState::GAMEOVER:
            // Both endings last a single step, because RunEnding moves on to INGAMEPANEL. That
            // keeps the sounds and fireworks from starting again.
            RunEnding();
            break;
        case PlayState::INGAMEPANEL:
            if (engine::Time::FixedTime() > panelDelay) ShowSummaryPanel();
            break;
        case PlayState::FINAL_BOSS:
            RunFinalBattle();
            break;
        case PlayState::PAUSED:
        case PlayState::HELPSCREEN:
            break;
    }
}

void Spawn::LaunchBoss() {
    // Set before anything can fail, so a missing boss is reported once and not retried on every
    // step.
    bossLaunched = true;
    const DayPrefs& day = Today();
    const engine::Template* boss = day.dailyBoss.empty() ? nullptr : engine::Resources::Load(day.dailyBoss);
    if (!boss) {
        bossMissing = true;
        engine::Log::Error(
            engine::Format("Spawn: day {0} has no boss template \"{1}\"; the day is won when its time is up",
                           DayCount(), day.dailyBoss));
        return;
    }
    engine::Installed<IAlerts>::Get().FlashMessage("^1ALERT!", engine::Color(1, 1, 1, 1), {0, 0, 0});
    Play("BOSS_FIGHT", true);
    // The alert and the looping music have already started here. If creation fails, the music
    // plays on until RunEnding fades it out.
    if (!engine::Instantiate(boss, kBossEntry, {})) {
        bossMissing = true;
        engine::Log::Error(
            engine::Format("Spawn: the boss \"{0}\" of day {1} could not be made; the day is won when its time is up",
                           day.dailyBoss, DayCount()));
    }
}

void Spawn::RunEnding() {
    FadeOut("BOSS_FIGHT");
    FadeOut("ROTOR_LOOP");
    // The result has to be read before the last line overwrites the play state; ShowSummaryPanel
    // relies on this flag to choose its sound and panel.
    isGameOver = currentPlayState == PlayState::GAMEOVER;
    // This is a moment on the engine's fixed clock, not in day time: an ending at 100 opens its
    // panel at 102 after a loss and at 104 after a win.
    panelDelay = engine::Time::FixedTime() + (isGameOver ? kLossPanelDelay : kWinPanelDelay);
    if (GameManager* gm = Manager.Get()) gm->RemoveGarbage();
    if (!isGameOver) {
        if (ParticleFX* fx = ParticleFX::GetInstance()) {
            Vector3 at = UnderAnchor(GameObject::Find("Anchor_MC"), {0, 0, 0});
            at.z = kFireworksZ;
            fx->PlayParticleEffect("BOSS_FIREWORKS", at);
        }
        Play("ENDGAME_FIREWORKS");
        if (currentDay >= kFirstCheeringDay) GameManager::PlayDragonClip({"veryhappy1", "veryhappy2"});
    }
    currentPlayState = PlayState::INGAMEPANEL;
}

void Spawn::ShowSummaryPanel() {
    // Leaving INGAMEPANEL first makes the panel open once. Without a panel stack the state still
    // ends at PAUSED.
    currentPlayState = PlayState::PAUSED;
    Play(isGameOver ? "GAME_OVER" : "DAY_END");
    const std::string panel = isGameOver ? "GameOverPanel" : "NextDayPanel";
    if (IPanelStack& panels = engine::Installed<IPanelStack>::Get(); panels.Available())
        panels.ShowPanel(panel);
    else
        engine::Log::Warning("Spawn: no panel stack to show " + panel);
}

// The battle alternates between the boss and waves of formations until the time limit.
// StartComplexesInFinalBattle opens a wave, five formations go out one interval apart, and once no
// formation is left the boss is restarted. The limit is tested first, so it ends the battle in
// either phase.
void Spawn::RunFinalBattle() {
    if (elapsedTime >= finalBossTime) {
        GameObject* king = GameObject::FindWithTag("finalboss");
        if (!king) {
            // Nothing could win this battle any more; a lost battle can at least be played again.
            if (!warnedNoKing)
                engine::Log::Warning("Spawn: the final battle is over and there is no final boss; it is lost");
            warnedNoKing = true;
            currentPlayState = PlayState::GAMEOVER;
            return;
        }
        IFinalBoss& boss = engine::Installed<IFinalBoss>::Get();
        // A defeated boss is not a loss; the state stays FINAL_BOSS and this test repeats until
        // other code changes it.
        if (boss.IsFinalBossDefeated(*king)) return;
        boss.FinalEscape(*king);
        currentPlayState = PlayState::GAMEOVER;
        return;
    }
    if (kingOnScreen || elapsedTime <= nextUnit) return;
    if (complexesStarted < kFinalBattleWave) {
        nextUnit = elapsedTime + UnitInterval();
        CreateUnit();
        // Counted even when CreateUnit found no template, so a wave comes to an end without
        // formation art too.
        complexesStarted += 1;
    } else if (!GameObject::FindWithTag("complexroot")) {
        // Stops the waves even if no boss is found by its tag; the battle then waits for the time
        // limit.
        kingOnScreen = true;
        if (GameObject* king = GameObject::FindWithTag("finalboss"))
            engine::Installed<IFinalBoss>::Get().RestartBoss(*king);
    } else {
        // Formations remain, so the tag search is repeated after one interval instead of on every
        // step.
        nextUnit = elapsedTime + UnitInterval();
    }
}

void Spawn::CreateUnit() {
    const DayPrefs& day = Today();
    const int p = RandomPercent();
    int number = 0;
    if (p > kHighlightedShare || day.highlightedComplexes.empty()) {
        // Both ends of the range count: 4 to 9 gives a span of 6, and a roll of 47 leaves 5, so
        // formation 9. A reversed range gives a span of 1, which keeps the modulo from dividing by
        // zero and yields the start number.
        const int span = std::max(day.unitRangeEnd - day.unitRangeStart + 1, 1);
        number = day.unitRangeStart + RandomPercent() % span;
    } else {
        const auto& favourites = day.highlightedComplexes;
        number = favourites[static_cast<std::size_t>(RandomPercent()) % favourites.size()];
    }
    const float x = kEntryMinX + engine::Random::Value() * kEntryWidth;

    const engine::Template* unitTemplate = nullptr;
    // A record can name a number beyond the templates looked up so far, or a negative one, so the
    // index is checked before use.
    if (number >= 0 && number < static_cast<int>(complexes.size()))
        unitTemplate = complexes[static_cast<std::size_t>(number)];
    // A template registered after the script looked may still be there now.
    if (!unitTemplate && number >= 0) {
        unitTemplate = engine::Resources::Load(DayContent::FormationPath(number));
        // Keeps a late find for next time. A number past the end of the list is still used, but
        // looked up again on each draw.
        if (unitTemplate && number < static_cast<int>(complexes.size()))
            complexes[static_cast<std::size_t>(number)] = unitTemplate;
    }
    if (!unitTemplate) {
        WarnMissing(DayContent::FormationPath(number), "formation " + std::to_string(number));
        return;
    }
    GameObject* unit = engine::Instantiate(unitTemplate, {x, kEntryY, kEntryZ}, {});
    if (!unit) return;
    // Recorded after creation succeeded, so a skipped formation does not influence the side of the
    // next pickup.
    lastUnitXpos = x;
    ISpawnedUnits& units = engine::Installed<ISpawnedUnits>::Get();
    hpCounter += units.GetComplexHP(*unit);

    if (hpCounter >= day.hpUntilNextAddon && !day.addonDistribution.empty()) {
        // The surplus is carried over: with a threshold of 50, a counter at 40 plus a formation of
        // 35 gives 75, sends a pickup and leaves 25. One formation brings one pickup at most, and
        // the points are spent even if the carrier cannot be made.
        hpCounter -= day.hpUntilNextAddon;
        if (GameObject* carrier = CreateAddonCarrier()) {
            const float at = OtherSide();
            units.SetupAddon(*carrier, false, at);
        }
    }
}

void Spawn::CreateAddon() {
    // The side is chosen after the carrier exists, because OtherSide changes the remembered
    // position as it answers.
    if (GameObject* carrier = CreateAddonCarrier()) {
        const float at = OtherSide();
        engine::Installed<ISpawnedUnits>::Get().SetupAddon(*carrier, true, at);
    }
}

GameObject* Spawn::CreateAddonCarrier() {
    // A failed lookup leaves the pointer empty, so the next call tries again; a template set
    // beforehand is used as it is.
    if (!addon) addon = engine::Resources::Load(kAddonPath);
    if (!addon) {
        WarnMissing(kAddonPath, "the pickup");
        return nullptr;
    }
    const float x = kEntryMinX + engine::Random::Value() * kEntryWidth;
    return engine::Instantiate(addon, {x, kEntryY, kEntryZ}, {});
}

float Spawn::OtherSide() {
    // Storing the answer makes pickups in a row alternate: after a formation at 500 they go to
    // 1200, then 400, then 1200.
    lastUnitXpos = lastUnitXpos < kPickupSplitX ? kPickupRightX : kPickupLeftX;
    return lastUnitXpos;
}

void Spawn::CreateFly() {
    if (!fly) fly = engine::Resources::Load(kFlyPath);
    if (!fly) {
        WarnMissing(kFlyPath, "the fly");
        return;
    }
    engine::Instantiate(fly, kFlyEntry, {});
}

// ---- Accuracy and gears -----------------------------------------------------------------------------

void Spawn::CheckAccuracy(int numberOfHits) {
    if (currentPlayState == PlayState::PRACTICE_GUN || currentPlayState == PlayState::PRACTICE_FLUFFY) return;
    // A ring of ten: the shot counter modulo 10 overwrites the oldest result. Several hits from
    // one shot count as one.
    accuracy[static_cast<std::size_t>(shootCounter % 10)] = numberOfHits >= 1 ? 1 : 0;
    const int before = shootCounter;
    shootCounter += 1;
    // The count before this shot is tested, so checks fall on shots 1, 6, 11 and so on. From the
    // starting window, six hits in a row make ten hits at shot 6 and raise gear 2 to 3; six misses
    // leave four hits and lower it to 1.
    if (before % kGearCheckEvery != 0) return;
    const int hits = std::accumulate(accuracy.begin(), accuracy.end(), 0);
    if (hits >= kHitsToGearUp) {
        if (currentGear < kTopGear) currentGear += 1;
    } else if (hits <= kHitsToGearDown) {
        if (currentGear > 0) currentGear -= 1;
    }
    // Applied even when the gear did not move, which is also how a change by GearUp or GearDown
    // reaches the speed.
    masterSpeedMultiplier = gearbox[static_cast<std::size_t>(currentGear)];
}

void Spawn::GearUp() { currentGear = std::min(currentGear + 1, kTopGear); }

void Spawn::GearDown() { currentGear = std::max(currentGear - 1, 0); }

// ---- Practice and the final battle ------------------------------------------------------------------

void Spawn::InitPractice() {
    practiceBalloonCounter = 0;
    isReadyButtonOnScreen = false;
    PracticeStarted().Invoke();
    // Makes a fly due at once, though FixedUpdate still holds flies back on days before
    // kFirstFlyDay. The caller has to set the practice play state, as nothing here does.
    nextFly = 0;
}

void Spawn::IncreaseBalloonCounter() {
    // Once the button was requested, further balloons are neither counted nor announced, so the
    // count ends at three.
    if (isReadyButtonOnScreen) return;
    practiceBalloonCounter += 1;
    PracticeBalloonPopped().Invoke(practiceBalloonCounter);
    IAlerts& alerts = engine::Installed<IAlerts>::Get();
    if (practiceBalloonCounter == 1) {
        alerts.DisplayCombo("^0GREAT!");
    } else if (practiceBalloonCounter == 2) {
        alerts.DisplayCombo("^0WONDERFUL!");
    } else if (practiceBalloonCounter == kReadyAfterBalloons) {
        DisplayReadyButton();
        IPanelStack& panels = engine::Installed<IPanelStack>::Get();
        if (GameObject* hand = panels.InitHand("ReadyButton", "TL", kHandOffset, kHandDelay))
            panels.SetupShowHideCycle(*hand, kHandShow, kHandHide);
    }
}

void Spawn::DisplayReadyButton() {
    if (isReadyButtonOnScreen) return;
    // Shown or not, the practice now waits for its end.
    isReadyButtonOnScreen = true;
    GameObject* anchor = GameObject::Find("Anchor_LC");
    if (!anchor) return;
    if (!practiceDoneButton) practiceDoneButton = engine::Resources::Load(kReadyButtonPath);
    if (!practiceDoneButton) {
        WarnMissing(kReadyButtonPath, "the practice ready button");
        return;
    }
    // The button is created at the world position of its start and parented to the anchor; the
    // slide then works in the anchor's local coordinates from that same point.
    GameObject* button =
        engine::Instantiate(practiceDoneButton, UnderAnchor(anchor, kReadyButtonFrom), {}, &anchor->GetTransform());
    if (!button) return;
    Tween::GetTween(button)->ChangeLocalPosition(kReadyButtonFrom, kReadyButtonTo, kReadyButtonSlide, true);
    if (BackgroundManager* background = BackgroundManager::GetInstance()) background->readyButton = button;
}

void Spawn::BringTheKing() {
    if (!finalBoss) finalBoss = engine::Resources::Load(kFinalBossPath);
    if (finalBoss) {
        GameObject* anchor = GameObject::Find("Anchor_MC");
        engine::Instantiate(finalBoss, UnderAnchor(anchor, kKingLocal), {}, anchor ? &anchor->GetTransform() : nullptr);
    } else {
        WarnMissing(kFinalBossPath, "the final boss");
    }
    // The battle begins even without a boss template. As kingOnScreen holds the waves back, it
    // then runs to the time limit and ends as a loss, unless other code steps in.
    currentPlayState = PlayState::FINAL_BOSS;
    kingOnScreen = true;
}

void Spawn::StartComplexesInFinalBattle() {
    kingOnScreen = false;
    // The count stays at five after a finished wave, so without this reset the next wave would
    // send nothing. The due time is left alone, and the first formation goes out as soon as day
    // time passes it.
    complexesStarted = 0;
}

// ---- The dump ---------------------------------------------------------------------------------------

void Spawn::ReportFields(engine::Fields& f) const {
    std::vector<std::string> complexPaths;
    // A formation without a template is dumped as an empty path, so positions in the list still
    // match formation numbers.
    for (const engine::Template* t : complexes) complexPaths.push_back(PathOf(t));
    // One compact line per day record keeps forty records readable in a dump.
    std::vector<std::string> days;
    for (const DayPrefs& d : DayDefaults) days.push_back(DayJson(d).dump());
    f("masterSpeedMultiplier", masterSpeedMultiplier)("gearbox", gearbox)("currentGear", currentGear);
    f("accuracy", accuracy)("shootCounter", shootCounter)("currentPlayState", currentPlayState);
    f("complexes", complexPaths)("addon", PathOf(addon))("fly", PathOf(fly))("DayDefaults", days);
    f("flyRateMin", flyRateMin)("flyRateMax", flyRateMax)("kingOnScreen", kingOnScreen);
    f("finalBossTime", finalBossTime)("complexesStarted", complexesStarted)("Manager", Manager);
    f("nextUnit", nextUnit)("nextAddon", nextAddon)("nextFly", nextFly)("nextMinute", nextMinute);
    f("currentDay", currentDay)("elapsedTime", elapsedTime)("bossLaunched", bossLaunched);
    f("lastUnitXpos", lastUnitXpos)("panelDelay", panelDelay)("isGameOver", isGameOver)("hpCounter", hpCounter);
    f("practiceBalloonCounter", practiceBalloonCounter)("isReadyButtonOnScreen", isReadyButtonOnScreen);
    f("Instance", Instance);
    f("practiceDoneButton", PathOf(practiceDoneButton))("finalBoss", PathOf(finalBoss));
}

}  // namespace hamfall
