/*
 * Drives the spawner through whole days and checks what it sends, when and where. The fixture
 * starts from a fresh world with a real game manager and a temporary store, and replaces the
 * combat objects, the final boss and the alerts with scripted versions that record what they are
 * told. A test calls MakeSpawn, then StartDay, then steps the world in fixed steps until the day's
 * own clock reaches a given second, and counts clones by name. Random draws are scripted where a
 * choice or a place matters, so the order in which the spawner draws is part of what is tested.
 */
#include "game/Spawn.h"

#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/ParticlePool.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/BackgroundManager.h"
#include "game/DayContent.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/IFinalBoss.h"
#include "game/ISpawnedUnits.h"
#include "game/ParticleFX.h"
#include "ui/PanelManager.h"
#include "ui/PointingHand.h"

#include "support/InstalledForTest.h"
#include "support/ScriptedServices.h"
#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector3;
using engine::World;

// Numbers 0 to 7, enough for the favourites 5 to 7 and the range 2 to 4 used further down.
constexpr int kFormations = 8;

// Small stand-ins for the combat templates, under paths of their own so they never shadow
// the real ones.
GameObject* Tagged(const std::string& name, const std::string& tag) {
    GameObject* o = GameObject::Create(name);
    o->SetTag(tag);
    return o;
}

// The names given here do not survive: a clone is found by the last part of its path plus
// "(Clone)", such as "Formation3(Clone)". The tags matter more, as the boss shares "complexroot"
// with the formations while the final boss has a tag of its own.
void RegisterTemplates() {
    for (int n = 0; n < kFormations; ++n)
        engine::Resources::Register("SpawnTest/Formation" + std::to_string(n),
                                    [] { return Tagged("F", "complexroot"); });
    engine::Resources::Register("SpawnTest/Addon", [] { return Tagged("A", "Untagged"); });
    engine::Resources::Register("SpawnTest/Fly", [] { return Tagged("Fl", "fly"); });
    engine::Resources::Register("SpawnTest/Boss", [] { return Tagged("B", "complexroot"); });
    engine::Resources::Register("SpawnTest/ReadyButton", [] { return Tagged("R", "Untagged"); });
    engine::Resources::Register("SpawnTest/King", [] { return Tagged("K", "finalboss"); });
    engine::Resources::Register("SpawnTest/HandSprite", [] { return GameObject::Create("HandSprite"); });
    engine::Resources::Register("SpawnTest/Hand", [] {
        GameObject* o = GameObject::Create("Hand");
        // The hand needs its sprite template when it is built, which is why that one is registered
        // just above.
        o->AddComponent<PointingHand>()->handObject = engine::Resources::Load("SpawnTest/HandSprite");
        return o;
    });
}

// The combat objects, scripted: every formation has `hp` hit points, and the carriers set up are
// recorded (name, magic, x).
struct ScriptedUnits final : ISpawnedUnits {
    // The same value is reported for each formation, so a test can work out the running total as
    // hp times the number sent.
    int hp = 0;
    std::vector<std::tuple<std::string, bool, float>> setups;
    int GetComplexHP(GameObject&) override { return hp; }
    // Records the x it is told but does not move the carrier, so a carrier stays where it was
    // created.
    void SetupAddon(GameObject& carrier, bool magic, float x) override {
        setups.emplace_back(carrier.Name(), magic, x);
    }
};

// A final boss that is beaten when `defeated` says so and records what it is told.
struct ScriptedFinalBoss final : IFinalBoss {
    bool defeated = false;
    // The tags of the objects told to flee (they may be gone by the time a test looks).
    std::vector<std::string> escaped;
    // Handles, so that a king destroyed later reads as empty and not as a dangling pointer.
    std::vector<engine::Handle<GameObject>> restarted;
    void FinalEscape(GameObject& king) override { escaped.push_back(king.Tag()); }
    void RestartBoss(GameObject& king) override { restarted.emplace_back(&king); }
    bool IsFinalBossDefeated(const GameObject&) const override { return defeated; }
};

// A plain day: formation 0 every 4 seconds, the test boss, nothing else.
DayPrefs PlainDay() {
    // A range of 0 to 0 leaves formation 0 as the single choice, and no favourites, arrow pickups
    // or magic pickups are filled in. Tests add to this record just the setting they are about.
    DayPrefs d;
    d.unitRangeStart = d.unitRangeEnd = 0;
    // Seconds between two formations, despite the name: a larger value means fewer of them.
    d.defUnitFrequency = 4;
    d.dailyBoss = "SpawnTest/Boss";
    return d;
}

// A real store, a game manager whose first day lasts 30 s, and a spawner over test templates
// with the gearbox 0.8, 0.9, 1, 1.25.
class SpawnTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The store has to be open before Build creates the manager, since progress is saved
        // through it.
        store = std::make_unique<testing::TempStore>("hamfall-spawn");
        ASSERT_TRUE(store->Opened());
        Build();
    }
    void TearDown() override {
        WorldTest::TearDown();
        // Drops scripted numbers a test did not use up, which the next test would otherwise draw.
        engine::Random::Reset();
        engine::Audio::OpenSilent();
        // Released after the world has been torn down, as the manager works with it.
        store.reset();
    }
    // A fresh world with a manager; a table case calls it again to start over.
    void Build() {
        // Clears the world but not the recorders: units, boss and alerts belong to the fixture and
        // keep what earlier cases left. A table case that checks them has to clear them itself.
        World::Reset();
        engine::Log::SetEchoToStderr(false);
        RegisterTemplates();
        gm = GameManager::Create();
        gm->SetInitialDayLength(30);
        // The old spawner went with the old world, so the pointer must not be used until MakeSpawn
        // sets it again.
        spawner = nullptr;
    }

    // Forty copies of one record, indexes 0 to 39, so a test can choose its day without caring
    // which record is read.
    Spawn* MakeSpawn(const DayPrefs& day = PlainDay()) { return MakeSpawn(std::vector<DayPrefs>(40, day)); }
    Spawn* MakeSpawn(const std::vector<DayPrefs>& days) {
        // Holds back the waking until the function returns. A spawner that woke with empty records
        // and formations would fill them from the game's content.
        World::BuildScope scope;
        spawner = GameObject::Create("Spawner")->AddComponent<Spawn>();
        spawner->DayDefaults = days;
        for (int n = 0; n < kFormations; ++n)
            spawner->complexes.push_back(engine::Resources::Load("SpawnTest/Formation" + std::to_string(n)));
        spawner->addon = engine::Resources::Load("SpawnTest/Addon");
        spawner->fly = engine::Resources::Load("SpawnTest/Fly");
        spawner->practiceDoneButton = engine::Resources::Load("SpawnTest/ReadyButton");
        spawner->finalBoss = engine::Resources::Load("SpawnTest/King");
        // The starting gear is 2, so the speed starts at 1 and the intervals in the tests are the
        // plain ones.
        spawner->gearbox = {0.8f, 0.9f, 1, 1.25f};
        return spawner;
    }

    // The day `dayCount` set up and running in `state`.
    void StartDay(int dayCount, PlayState state = PlayState::PLAYING) {
        // The day count comes first because ResetDay reads it to choose the record and the due
        // times.
        gm->EditProgress().SetDayCount(dayCount);
        spawner->ResetDay();
        // Set after ResetDay, which leaves the play state as it found it.
        spawner->currentPlayState = state;
        gm->SetState(GameState::PLAYING);
        engine::Time::SetTimeScale(1);
    }
    // Frames of one fixed step until the day time reaches `seconds`, with `each` after every one.
    void RunUntil(float seconds, const std::function<void()>& each = nullptr) {
        // The day's clock stands still while the game is not playing, so the guard ends a loop
        // that would otherwise run forever. The small margin absorbs rounding: many added steps of
        // 0.02 may end a hair below the target and would cost one step too many.
        for (int guard = 0; spawner->elapsedTime < seconds - 1e-4f && guard < 200000; ++guard) {
            World::Get().Step(engine::Time::kFixedStep);
            if (each) each();
        }
    }
    // Steps the world whatever the spawner's clock does, which is what tests with a paused game or
    // an ended day need.
    static void Frames(int n, double dt = engine::Time::kFixedStep) {
        for (int i = 0; i < n; ++i) World::Get().Step(dt);
    }
    // Destroyed objects can still be in the world's list, so they are left out of the count.
    static int Count(const std::string& name) {
        int n = 0;
        for (const auto& o : World::Get().Objects())
            if (o->Name() == name && !o->IsDestroyed()) ++n;
        return n;
    }
    // Counts by name and not by tag, because the daily boss carries the same tag as the
    // formations.
    static int Formations() {
        int n = 0;
        for (int f = 0; f < kFormations; ++f) n += Count("Formation" + std::to_string(f) + "(Clone)");
        return n;
    }

    std::unique_ptr<testing::TempStore> store;
    GameManager* gm = nullptr;
    Spawn* spawner = nullptr;
    // The spawner's services, scripted for every test: the combat objects and the alerts.
    ScriptedUnits units;
    // Kept for the whole test, not for a single world: Build does not clear its lists or its
    // defeated flag.
    ScriptedFinalBoss boss;
    testing::RecordedAlerts alerts;
    // The three installers refer to the recorders above them. Members are destroyed in reverse
    // order, so each installer goes before the object it points to; keep them declared last.
    testing::InstalledForTest<ISpawnedUnits> unitsInstalled{units};
    testing::InstalledForTest<IFinalBoss> bossInstalled{boss};
    testing::InstalledForTest<IAlerts> alertsInstalled{alerts};
};

// ---- The instance ---------------------------------------------------------------------------------

TEST_F(SpawnTest, CreationStartsTheGearAndPlugsTheDayIntoTheManagersUntilItGoes) {
    DayPrefs day = PlainDay();
    // A number unlike a plain default, so that reading it back shows it came from the day's
    // record.
    day.backgroundNumber = 7;
    MakeSpawn(day);
    EXPECT_EQ(Spawn::GetInstance(), spawner);
    EXPECT_EQ(spawner->Manager.Get(), gm);
    EXPECT_FLOAT_EQ(spawner->nextFly, spawner->flyRateMin);
    // The starting window is not empty but holds 7 hits in 10, so the first checks have something
    // to judge by.
    EXPECT_EQ(spawner->accuracy, (std::array<int, 10>{1, 0, 1, 0, 1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(spawner->currentGear, 2);
    EXPECT_FLOAT_EQ(spawner->masterSpeedMultiplier, 1);
    // Until a day is set up, the first pickup is put off far beyond a day's length.
    EXPECT_FLOAT_EQ(spawner->nextAddon, 1000);

    EXPECT_EQ(spawner->GetBgNumberForDay(12), 7);
    // There are 40 records, 0 to 39, so day 55 is past the end and has to fall back on number 39.
    EXPECT_EQ(spawner->GetBgNumberForDay(55), 7) << "later days read the last record";
    // An odd value put in by hand, so that the 0 after ResetDay is known to come from the reset.
    spawner->elapsedTime = 9;
    spawner->ResetDay();
    EXPECT_FLOAT_EQ(spawner->elapsedTime, 0);
    spawner->InitPractice();
    EXPECT_FLOAT_EQ(spawner->nextFly, 0);

    // A second script leaves the first in charge.
    {
        LogCapture log;
        GameObject::Create("Another")->AddComponent<Spawn>();
        // Gives the second script a frame to run in before checking that it has not taken over.
        Frames(1);
        EXPECT_EQ(Spawn::GetInstance(), spawner);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "A second Spawn was made; the first one stays"));
    }

    engine::Destroy(&spawner->GetGameObject());
    // The instance must be cleared with its object, or later callers would reach a spawner that is
    // gone.
    Frames(1);
    EXPECT_EQ(Spawn::GetInstance(), nullptr);
}

TEST_F(SpawnTest, WithoutRecordsItTakesTheGameContentAndLooksTheFormationsUp) {
    // Opened before the spawner is built, since the warning about missing templates is logged
    // while it wakes.
    LogCapture log;
    {
        // No field is filled in here, so when the scope closes the spawner wakes with empty lists
        // and has to load the content.
        World::BuildScope scope;
        spawner = GameObject::Create("Spawner")->AddComponent<Spawn>();
    }
    const DayContent content = DayContent::LoadGameContent();
    ASSERT_EQ(spawner->DayDefaults.size(), 40u);
    EXPECT_EQ(spawner->DayDefaults[39].dailyBoss, content.days[39].dailyBoss);
    EXPECT_EQ(spawner->gearbox, content.gearbox);
    EXPECT_FLOAT_EQ(spawner->masterSpeedMultiplier, content.gearbox[2]);
    // The list is indexed by formation number, so it needs one place more than the largest number,
    // gaps included.
    ASSERT_EQ(spawner->complexes.size(), static_cast<std::size_t>(content.LargestFormationNumber() + 1));
    std::string missing;
    for (int n = 0; n <= content.LargestFormationNumber(); ++n) {
        const engine::Template* t = engine::Resources::Load(DayContent::FormationPath(n));
        // A missing template stays as a null in its own place. Leaving it out would shift the
        // later formations to wrong numbers.
        EXPECT_EQ(spawner->complexes[static_cast<std::size_t>(n)], t);
        if (!t) missing += (missing.empty() ? "" : ", ") + std::to_string(n);
    }
    // The missing templates are skipped, named in one warning.
    if (!missing.empty()) {
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 "Spawn: no formation templates for " + missing + "; those formations are skipped"));
    }
}

TEST_F(SpawnTest, TheDumpListsTheFieldsUnderTheirNames) {
    MakeSpawn();
    nlohmann::json out = nlohmann::json::object();
    engine::Fields f(out);
    spawner->ReportFields(f);
    for (const char* name : {"masterSpeedMultiplier",
                             "gearbox",
                             "currentGear",
                             "accuracy",
                             "shootCounter",
                             "currentPlayState",
                             "complexes",
                             "addon",
                             "fly",
                             "DayDefaults",
                             "flyRateMin",
                             "flyRateMax",
                             "kingOnScreen",
                             "finalBossTime",
                             "complexesStarted",
                             "Manager",
                             "nextUnit",
                             "nextAddon",
                             "nextFly",
                             "nextMinute",
                             "currentDay",
                             "elapsedTime",
                             "bossLaunched",
                             "lastUnitXpos",
                             "panelDelay",
                             "isGameOver",
                             "hpCounter",
                             "practiceBalloonCounter",
                             "isReadyButtonOnScreen",
                             "Instance"})
        EXPECT_TRUE(out.contains(name)) << name;
    // Templates are reported by their path and objects by their name.
    EXPECT_EQ(out["complexes"][3], "SpawnTest/Formation3");
    EXPECT_EQ(out["Manager"], "GameManager");
    ASSERT_EQ(out["DayDefaults"].size(), 40u);
    // Each day is dumped as a string that itself holds JSON, so it has to be parsed a second time
    // before its fields can be read.
    const nlohmann::json day = nlohmann::json::parse(out["DayDefaults"][0].get<std::string>());
    EXPECT_EQ(day["dailyBoss"], "SpawnTest/Boss");
    EXPECT_EQ(day["defUnitFrequency"], 4);
    EXPECT_TRUE(spawner->IsCentralSingleton());
}

// ---- The day's pace ---------------------------------------------------------------------------------

TEST_F(SpawnTest, FormationsComeAtTheDaysPaceAndTheBossFiveSecondsBeforeItsEnd) {
    MakeSpawn();
    StartDay(0);
    // Holds the day time at which each formation was first seen. The callback adds the current
    // time until the list is as long as the count, which works because nothing destroys a
    // formation here.
    std::vector<float> unitTimes;
    float bossAt = -1;
    RunUntil(27, [&] {
        while (static_cast<int>(unitTimes.size()) < Formations()) unitTimes.push_back(spawner->elapsedTime);
        // The negative start value marks "not seen yet", so just the first moment of the boss
        // state is kept.
        if (bossAt < 0 && spawner->currentPlayState == PlayState::BOSS) bossAt = spawner->elapsedTime;
    });
    ASSERT_EQ(unitTimes.size(), 6u) << "0, 4 … 20; the one due at 24 gives way to the boss";
    // Formation i is due at 4 times i seconds; the tolerance covers the few fixed steps between
    // being due and being seen.
    for (std::size_t i = 0; i < unitTimes.size(); ++i) EXPECT_NEAR(unitTimes[i], 4.0f * i, 0.15f) << "unit " << i;
    EXPECT_NEAR(bossAt, 24, 0.15f);
    EXPECT_EQ(Count("Boss(Clone)"), 1);
    EXPECT_EQ(spawner->currentPlayState, PlayState::BOSS);
    GameObject* boss = GameObject::Find("Boss(Clone)");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetTransform().Position(), (Vector3{700, -150, -1}));

    // The gear's speed shortens the interval.
    Build();
    MakeSpawn();
    StartDay(0);
    // Gear and speed are both set by hand, because the spawner reads the speed and does not derive
    // it from the gear until a shot is judged. With 1.25 the 4 s shrink to 3.2 s.
    spawner->currentGear = 3;
    spawner->masterSpeedMultiplier = 1.25f;
    RunUntil(10);
    EXPECT_EQ(Formations(), 4) << "every 3.2 s: 0, 3.2, 6.4, 9.6";
}

TEST_F(SpawnTest, PlayTimeStandsStillWhileTheGameIsNotPlaying) {
    MakeSpawn();
    StartDay(0);
    // One second in, the formation due at 0 has come and the next one is due at 4.
    RunUntil(1);
    const float at = spawner->elapsedTime;
    const int units = Formations();
    for (GameState state : {GameState::PAUSED, GameState::TRANSITION, GameState::MENU}) {
        gm->SetState(state);
        // Six seconds of steps in each of the three states, long enough for a formation to appear
        // if the day's clock still ran.
        Frames(300);
        EXPECT_FLOAT_EQ(spawner->elapsedTime, at) << static_cast<int>(state);
        EXPECT_EQ(Formations(), units);
    }
    gm->SetState(GameState::PLAYING);
    Frames(300);
    // The clock goes on from where it stood, to about 7 s. The formation due at 4 has then come,
    // the one due at 8 has not.
    EXPECT_NEAR(spawner->elapsedTime, at + 6, 0.05f);
    EXPECT_EQ(Formations(), units + 1) << "the one due at 4 s";
}

TEST_F(SpawnTest, MagicPickupsComeAtTheDaysRateAndNeverOnADayWithout) {
    struct Case {
        std::vector<MagicAddon> kinds;
        int pickups;
    };
    // With a rate of 10, pickups are due at 10 and 20 s, so two have come by 24 s.
    for (const Case& c : {Case{{}, 0}, Case{{MagicAddon::COIN}, 2}}) {
        SCOPED_TRACE(c.pickups);
        Build();
        DayPrefs day = PlainDay();
        day.magicAddons = c.kinds;
        day.magicAddonRate = 10;
        MakeSpawn(day);
        // Build makes a new world but leaves the recorder's list, which would carry the first
        // case's pickups into the second.
        units.setups.clear();
        StartDay(0);
        EXPECT_FLOAT_EQ(spawner->nextAddon, 10) << "the first is due after one interval";
        RunUntil(10.1f);
        if (c.kinds.empty()) {
            // A day without magic pickups pushes the due time far past its end, so the question
            // does not come up again that day.
            EXPECT_FLOAT_EQ(spawner->nextAddon, 2000) << "at the first check";
        }
        RunUntil(24);
        EXPECT_EQ(Count("Addon(Clone)"), c.pickups);
        ASSERT_EQ(units.setups.size(), static_cast<std::size_t>(c.pickups));
        for (const auto& [name, magic, x] : units.setups) {
            EXPECT_EQ(name, "Addon(Clone)");
            EXPECT_TRUE(magic);
            // A pickup is sent to one of two places, left at 400 or right at 1200.
            EXPECT_TRUE(x == 400 || x == 1200) << x;
        }
    }
}

TEST_F(SpawnTest, NoFliesComeBeforeTheFourthDayWhateverThePlayState) {
    // The day count starts at 0, so count 3 is the fourth day and the first on which flies may
    // come.
    for (int dayCount = 0; dayCount <= 3; ++dayCount) {
        for (PlayState state :
             {PlayState::PLAYING, PlayState::PRACTICE_GUN, PlayState::PRACTICE_FLUFFY, PlayState::BOSS}) {
            SCOPED_TRACE("day " + std::to_string(dayCount) + " state " + std::to_string(static_cast<int>(state)));
            Build();
            MakeSpawn();
            StartDay(dayCount, state);
            // Comes after StartDay, whose reset puts the first fly at least 15 s away. With a fly
            // due at once, a wrongly allowed one would show up well within the 20 s.
            spawner->InitPractice();  // flies due at once
            RunUntil(20);
            // Even from the fourth day on, the gun practice and the boss keep the flies away.
            const bool fliesDue = dayCount >= 3 && (state == PlayState::PLAYING || state == PlayState::PRACTICE_FLUFFY);
            if (fliesDue) {
                // The number is left open, as the interval to the next fly is random in this test.
                EXPECT_GE(Count("Fly(Clone)"), 1);
                GameObject* fly = GameObject::Find("Fly(Clone)");
                ASSERT_NE(fly, nullptr);
                EXPECT_EQ(fly->GetTransform().Position(), (Vector3{800, -40, -3}));
            } else {
                EXPECT_EQ(Count("Fly(Clone)"), 0);
            }
        }
    }
}

TEST_F(SpawnTest, FliesComeAtARandomIntervalBetweenTheBounds) {
    MakeSpawn();
    // A day of 80 s keeps the boss from coming before the 70 s are over, which would stop the
    // flies.
    gm->SetInitialDayLength(80);
    // Set before StartDay because the first interval is drawn during the reset. The other draws of
    // the day take from the same list, so it is made much longer than the flies need.
    engine::Random::Script(std::vector<float>(500, 1.0f));
    StartDay(3);
    EXPECT_FLOAT_EQ(spawner->nextFly, 25) << "15 + 1 × (25 − 15)";
    // The third fly would be due at 75.
    RunUntil(70);
    EXPECT_EQ(Count("Fly(Clone)"), 2) << "at 25 and 50";
}

TEST_F(SpawnTest, EveryQuarterMinuteOfPlayIsReported) {
    MakeSpawn();
    // With the usual 30 s the boss and the end of the day would fall into the time being counted.
    gm->SetInitialDayLength(60);
    int quarters = 0;
    const engine::Subscription counted = Spawn::QuarterMinutePlayed().Listen([&quarters] { ++quarters; });
    StartDay(0);
    RunUntil(14.9f);
    EXPECT_EQ(quarters, 0);
    // Reports come at 15 and 30 s; at 14.9 there was none, so the start of the day is not
    // reported.
    RunUntil(31);
    EXPECT_EQ(quarters, 2);
}

TEST_F(SpawnTest, PracticesRunAtPlainSpeedWithTheirOwnIntervals) {
    struct Case {
        PlayState state;
        int dayCount;
        int units;
        int flies;
    };
    // The last two cases differ in the day alone: the dragon practice runs the same formations on
    // day count 2, but without flies.
    for (const Case& c : {Case{PlayState::PRACTICE_GUN, 5, 4, 0}, Case{PlayState::PRACTICE_FLUFFY, 3, 3, 4},
                          Case{PlayState::PRACTICE_FLUFFY, 2, 3, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Build();
        DayPrefs day = PlainDay();
        day.magicAddons = {MagicAddon::LASERGUIDE};
        // A pickup due each second would give about ten of them if the practice let them through.
        day.magicAddonRate = 1;
        MakeSpawn(day);
        // Starts in a faster gear, so the test can see that a practice sets the speed back to 1
        // but leaves the gear alone.
        spawner->currentGear = 3;
        spawner->masterSpeedMultiplier = 1.25f;
        // With each draw at 0.5, the flies come at 0, 3, 6 and 9 s.
        engine::Random::Script(std::vector<float>(2000, 0.5f));
        StartDay(c.dayCount, c.state);
        spawner->InitPractice();
        RunUntil(10);
        EXPECT_FLOAT_EQ(spawner->masterSpeedMultiplier, 1);
        EXPECT_EQ(spawner->currentGear, 3) << "the gear waits for the real day";
        // Gun: every 4 / 1.5 s; dragon: every 4 s, flies every 1.5 + 0.5 × 3 s.
        EXPECT_EQ(Formations(), c.units);
        EXPECT_EQ(Count("Fly(Clone)"), c.flies);
        EXPECT_EQ(Count("Addon(Clone)"), 0) << "no magic pickups in a practice";
    }
}

// ---- Formations and pickups --------------------------------------------------------------------------

TEST_F(SpawnTest, AFormationComesFromTheFavouritesOrTheRangeByTheRandomPercent) {
    // A row holds the two draws that choose a formation, whether the day has favourites, and the
    // number expected. The results fit the second draw taken as a percent, modulo the number of
    // choices: with favourites 5, 6, 7 a draw of 0.04 gives 4 mod 3 = 1 and so formation 6, and
    // 1.0 gives 100 mod 3 = 1 and so 6 again.
    struct Case {
        float pick;
        float entry;
        bool favourites;
        int number;
    };
    // Favourites 5, 6, 7; range 2 to 4. A rounded percent above 70 picks from the range.
    const Case cases[] = {
        {0.71f, 0.03f, true, 2}, {0.70f, 0.04f, true, 6}, {0.705f, 0.0f, true, 5}, {0.715f, 0.05f, true, 4},
        {0.20f, 1.0f, true, 6},  {0.0f, 0.02f, true, 7},  {1.0f, 0.01f, true, 3},  {0.10f, 0.04f, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pick) + " " + std::to_string(c.entry));
        Build();
        DayPrefs day = PlainDay();
        day.unitRangeStart = 2;
        day.unitRangeEnd = 4;
        // Without favourites the range is used even for a low first draw: the last row has 0.10
        // and still ends with formation 3 from 2 to 4.
        if (c.favourites) day.highlightedComplexes = {5, 6, 7};
        MakeSpawn(day);
        // The order is fixed: the choice of list, the entry in it, then the place. The place runs
        // from 300 to 1400, so 0.5 gives x 850.
        engine::Random::Script({c.pick, c.entry, 0.5f});
        spawner->CreateUnit();
        // Checks that all three numbers were drawn; a draw dropped from CreateUnit would leave one
        // over and shift later choices.
        EXPECT_EQ(engine::Random::ScriptedLeft(), 0u);
        GameObject* unit = GameObject::Find("Formation" + std::to_string(c.number) + "(Clone)");
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(Formations(), 1);
        EXPECT_EQ(unit->GetTransform().Position(), (Vector3{850, -150, -1}));
        EXPECT_FLOAT_EQ(spawner->lastUnitXpos, 850);
    }
}

TEST_F(SpawnTest, ArrowPickupsFollowTheHitPointsSentOnTheOtherSide) {
    DayPrefs day = PlainDay();
    day.addonDistribution = {ArrowTypes::multi};
    day.addonAmounts = {4, 8, 12};
    // Each formation adds 3 hit points, so the running totals are 3, 6, 4 and 7. A pickup comes at
    // 5 or more and takes 5 off, leaving 1 after the second formation and 2 after the fourth.
    day.hpUntilNextAddon = 5;
    MakeSpawn(day);
    units.hp = 3;
    const auto& setups = units.setups;
    // Leaves out the carrier's name, so that a pickup can be compared as a pair of magic and x.
    const auto setup = [&](std::size_t i) { return std::make_pair(std::get<1>(setups[i]), std::get<2>(setups[i])); };

    // Each formation: the pick, the range draw and its x; a pickup adds its own x.
    engine::Random::Script({0.5f, 0.5f, 0.5f});  // x 850, 3 hit points
    // Three points stay below the 5 needed, so the three scripted draws are enough; a pickup would
    // need a fourth.
    spawner->CreateUnit();
    EXPECT_EQ(spawner->hpCounter, 3);
    EXPECT_TRUE(setups.empty());
    engine::Random::Script({0.5f, 0.5f, 0.6f, 0.1f});  // x 960, 6 hit points: a pickup
    spawner->CreateUnit();
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setup(0), std::make_pair(false, 400.0f)) << "the formation went right of 700";
    // The pickup's side becomes the new last position, which the next magic pickup then avoids.
    EXPECT_FLOAT_EQ(spawner->lastUnitXpos, 400);
    // The remainder of 6 minus 5 is kept, not cleared, so points above the threshold count towards
    // the next pickup.
    EXPECT_EQ(spawner->hpCounter, 1);
    GameObject* carrier = GameObject::Find("Addon(Clone)");
    ASSERT_NE(carrier, nullptr);
    // The fourth draw, 0.1, gives 300 + 0.1 × 1100 = 410. The set-up is told 400 instead, and the
    // scripted units leave the carrier where it was made.
    EXPECT_NEAR(carrier->GetTransform().Position().x, 410, 1e-3) << "created at its own random x";
    EXPECT_EQ(carrier->GetTransform().Position().y, -150);
    engine::Random::Script({0.5f, 0.5f, 0.0f});  // x 300, 4 hit points: none yet
    spawner->CreateUnit();
    EXPECT_EQ(setups.size(), 1u);
    engine::Random::Script({0.5f, 0.5f, 0.3f, 0.9f});  // x 630, 7 hit points: a pickup
    spawner->CreateUnit();
    ASSERT_EQ(setups.size(), 2u);
    EXPECT_EQ(setup(1), std::make_pair(false, 1200.0f)) << "the formation went left of 700";
    EXPECT_EQ(spawner->hpCounter, 2);

    // A magic pickup goes to the other side from the last pickup.
    engine::Random::Script({0.5f});
    // The last pickup went to 1200, so this one goes to 400. It needs just one draw, for the place
    // where its carrier is created.
    spawner->CreateAddon();
    ASSERT_EQ(setups.size(), 3u);
    EXPECT_EQ(setup(2), std::make_pair(true, 400.0f));

    // The pickup's kind and size come from the day.
    engine::Random::Script({0.5f});
    EXPECT_EQ(spawner->GetAddonType(), ArrowTypes::multi);
    EXPECT_EQ(spawner->GetDailyAmounts(2), 12);
    // The day lists no magic pickups, so the length is 0 and asking for entry 0 gives NONE rather
    // than reading past the list.
    EXPECT_EQ(spawner->GetMagicAddonsLength(), 0);
    EXPECT_EQ(spawner->GetMagicAdddonType(0), MagicAddon::NONE);
    {
        LogCapture log;
        // The day has amounts 0 to 2; an index beyond them gives 0 and a warning, not a failure.
        EXPECT_EQ(spawner->GetDailyAmounts(3), 0);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Spawn: day 0 has no pickup amount 3"));
    }
}

TEST_F(SpawnTest, ADayWithoutArrowPickupsSendsNoneWhateverTheHitPoints) {
    MakeSpawn();
    units.hp = 50;
    // Four formations of 50 points. The points still add up to 200, but with no kinds of arrow
    // listed there is nothing to send.
    for (int i = 0; i < 4; ++i) spawner->CreateUnit();
    EXPECT_TRUE(units.setups.empty());
    EXPECT_EQ(Count("Addon(Clone)"), 0);
    EXPECT_EQ(spawner->hpCounter, 200);
}

TEST_F(SpawnTest, TheKindOfAnArrowPickupIsDrawnFromTheDaysList) {
    DayPrefs day = PlainDay();
    day.addonDistribution = {ArrowTypes::normal, ArrowTypes::multi, ArrowTypes::fire};
    MakeSpawn(day);
    // The draw is turned into a percent and wrapped by the three kinds: 0.5 gives 50 mod 3 = 2,
    // fire, while 0.01 and 1.0 both give 1, multi.
    const std::pair<float, ArrowTypes> cases[] = {
        {0.0f, ArrowTypes::normal}, {0.5f, ArrowTypes::fire}, {0.01f, ArrowTypes::multi}, {1.0f, ArrowTypes::multi}};
    for (const auto& [r, kind] : cases) {
        engine::Random::Script({r});
        EXPECT_EQ(spawner->GetAddonType(), kind) << r;
    }
}

TEST_F(SpawnTest, AMissingFormationTemplateIsSkippedWithOneWarning) {
    DayPrefs day = PlainDay();
    // Number 9000 lies outside the list of formations, so the spawner has to look it up by its
    // path, and finds nothing there.
    day.unitRangeStart = day.unitRangeEnd = 9000;
    {
        World::BuildScope scope;
        spawner = GameObject::Create("Spawner")->AddComponent<Spawn>();
        spawner->DayDefaults = std::vector<DayPrefs>(40, day);
        spawner->complexes.assign(1, nullptr);  // nothing to look up on creation
    }
    LogCapture log;
    // The same formation is asked for three times, and the count below shows that the warning is
    // not repeated.
    for (int i = 0; i < 3; ++i) spawner->CreateUnit();
    int warnings = 0;
    for (const auto& line : log.Lines())
        warnings += line.text == "Spawn: no template \"Formations/9000\"; formation 9000 is skipped";
    EXPECT_EQ(warnings, 1);
    // A formation that was not sent adds no hit points, so it cannot bring a pickup nearer.
    EXPECT_EQ(spawner->hpCounter, 0);
}

// ---- Accuracy and the gearbox ----------------------------------------------------------------------

TEST_F(SpawnTest, HitsShiftTheGearUpAndMissesDownEveryFifthShot) {
    struct Case {
        const char* name;
        std::vector<int> shots;
        // As long as the list of shots, because the test notes the gear after each one.
        std::vector<int> gears;  // after each shot
    };
    // After the first shot, the gear can shift at shots 6, 11 and 16. Six hits fill the window
    // completely and lead to gear 3. Six misses leave 4 hits of 10 and lead to gear 1, and after
    // 11 the window holds misses alone, which leads to 0. A single first shot leaves 7 or 6 hits
    // of 10, and gear 2 stays. Values above 1 count as hits too.
    const Case cases[] = {
        {"six hits", {1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 3}},
        {"never above 3", {1, 3, 1, 1, 1, 2, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3}},
        {"misses down to 0", std::vector<int>(16, 0), {2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {"first shot hit", {1}, {2}},
        {"first shot miss", {0}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        MakeSpawn();
        spawner->currentPlayState = PlayState::PLAYING;
        // A speed that no gear has. The rows with a single shot show that even the first check
        // replaces it, although the gear stays the same.
        spawner->masterSpeedMultiplier = 7;  // every check sets it from the gearbox
        std::vector<int> gears;
        for (int hits : c.shots) {
            spawner->CheckAccuracy(hits);
            gears.push_back(spawner->currentGear);
        }
        EXPECT_EQ(gears, c.gears);
        EXPECT_FLOAT_EQ(spawner->masterSpeedMultiplier, spawner->gearbox[static_cast<std::size_t>(gears.back())]);
        EXPECT_EQ(spawner->shootCounter, static_cast<int>(c.shots.size()));
    }
    // The first check sees the start window with the first shot in it.
    Build();
    MakeSpawn();
    // The first shot overwrites the oldest place, index 0, and leaves the other nine starting
    // values.
    spawner->CheckAccuracy(0);
    EXPECT_EQ(spawner->accuracy, (std::array<int, 10>{0, 0, 1, 0, 1, 0, 1, 1, 1, 1}));
}

TEST_F(SpawnTest, PracticeShotsAreNotCountedAndGearsShiftByHandWithinTheBox) {
    MakeSpawn();
    for (PlayState practice : {PlayState::PRACTICE_GUN, PlayState::PRACTICE_FLUFFY}) {
        spawner->currentPlayState = practice;
        // Twelve misses would have brought the gear down to 0 during play.
        for (int i = 0; i < 12; ++i) spawner->CheckAccuracy(0);
        EXPECT_EQ(spawner->shootCounter, 0);
        EXPECT_EQ(spawner->currentGear, 2);
        EXPECT_EQ(spawner->accuracy, Spawn::kStartAccuracy);
    }
    spawner->masterSpeedMultiplier = 1;
    // From gear 2 a single step reaches the top, so two of the three calls have to be ignored; the
    // five calls down from 3 likewise stop at 0.
    for (int i = 0; i < 3; ++i) spawner->GearUp();
    EXPECT_EQ(spawner->currentGear, 3);
    for (int i = 0; i < 5; ++i) spawner->GearDown();
    EXPECT_EQ(spawner->currentGear, 0);
    EXPECT_FLOAT_EQ(spawner->masterSpeedMultiplier, 1) << "shifting by hand leaves the speed";
}

// ---- The day's set-up -------------------------------------------------------------------------------

TEST_F(SpawnTest, ResetDayRaisesTheMinimumArrowsNeverLowersAndSavesThem) {
    DayPrefs later = PlainDay();
    later.InitialAmmo = {10, 3, 20, 0, 0};
    later.magicAddonRate = 12;
    std::vector<DayPrefs> days(40, PlainDay());
    // Just the last record differs from the plain day, so the amounts and the pickup time below
    // prove that record 39 was read.
    days[39] = later;
    MakeSpawn(days);
    // An amount of -1 marks a kind not yet available, which is different from having 0 of it.
    gm->EditProgress().SetAmmunition({5, -1, 30, -1, 0});
    gm->ResetRewardedAmmunition();
    // Two rewarded arrows for a kind that is still at -1. The result must be 2 and not 1: the kind
    // is first brought up to the record's 0, then the reward is added.
    gm->AddToRewAmmunition(3, 2);
    // From here to the last position, each value is set away from its default, so the checks below
    // can tell what the reset clears from what it leaves.
    spawner->currentGear = 1;
    spawner->shootCounter = 7;
    spawner->accuracy[4] = 0;
    spawner->currentPlayState = PlayState::PLAYING;
    spawner->bossLaunched = true;
    spawner->hpCounter = 9;
    spawner->lastUnitXpos = 1300;
    // Used for the first fly: 15 + 0.5 × 10 = 20 s.
    engine::Random::Script({0.5f});
    gm->EditProgress().SetDayCount(40);  // the final battle plays with the last record
    spawner->ResetDay();

    EXPECT_EQ(spawner->currentDay, 39);
    EXPECT_EQ(gm->GetAmmunition(), (GameManager::Ammo{10, 3, 30, 2, 0})) << "raised, made available, kept, merged";
    // The rewards are emptied once merged, or the next reset would add them a second time.
    EXPECT_EQ(gm->GetRewAmmunition(), (GameManager::Ammo{0, 0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(spawner->nextUnit, 0);
    EXPECT_FLOAT_EQ(spawner->nextAddon, 12);
    EXPECT_FLOAT_EQ(spawner->nextFly, 20);
    // The first quarter of a minute is due at 15 s.
    EXPECT_FLOAT_EQ(spawner->nextMinute, 15);
    EXPECT_FLOAT_EQ(spawner->elapsedTime, 0);
    EXPECT_FALSE(spawner->bossLaunched);
    EXPECT_EQ(spawner->hpCounter, 0);
    EXPECT_FLOAT_EQ(spawner->lastUnitXpos, 0);
    EXPECT_FLOAT_EQ(spawner->finalBossTime, 120);
    // The adaptive speed carries over from day to day.
    EXPECT_EQ(spawner->currentGear, 1);
    EXPECT_EQ(spawner->shootCounter, 7);
    EXPECT_EQ(spawner->accuracy[4], 0);
    EXPECT_EQ(spawner->currentPlayState, PlayState::PLAYING);

    // Saved as the restart point of the day.
    ASSERT_TRUE(store->Reopen());
    // The fallback of -9 is not a valid amount, so a key that was not written cannot pass for one
    // that was.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("arrowNormalAmount", -9), 10);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("arrowMultiAmount", -9), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("arrowMetalAmount", -9), 2);
    // Spends the arrows down to 1 before the restart, which then has to bring back the 10 saved by
    // the reset.
    gm->EditProgress().SetArrowCount(0, 1);
    gm->RestartDay(true);
    EXPECT_EQ(gm->GetAmmunition()[0], 10);
}

// ---- The boss and the ending ------------------------------------------------------------------------

// The same, with a silent sound manager that knows the day's end sounds and the particle effects.
class SpawnEndingTest : public SpawnTest {
protected:
    // Hides SpawnTest::Build, so that a table case starting over gets the sounds too.
    void Build() {
        // Has to come first, as it resets the world and would remove the sound manager and the
        // effects if they were made before it.
        SpawnTest::Build();
        engine::Audio::OpenSilent();
        engine::ParticlePool::Reset();
        ParticleFX::Create();
        // Keeps the sound manager from waking until its list of clips is filled.
        World::BuildScope scope;
        audio = GameObject::Create("GameAudioManager")->AddComponent<GameAudioManager>();
        for (const char* id : {"BOSS_FIGHT", "ROTOR_LOOP", "DAY_END", "GAME_OVER", "ENDGAME_FIREWORKS"}) {
            auto clip = std::make_shared<const engine::AudioClip>(id, 5, [] { return engine::AudioClip::Samples{}; });
            audio->soundClips.push_back({id, clip, AudioGroup::MUSIC});
        }
    }
    void SetUp() override {
        SpawnTest::SetUp();
        // The base SetUp has already run its own Build, which is not virtual. This call resets
        // that world and builds it again with sounds and effects.
        Build();
    }
    void TearDown() override {
        SpawnTest::TearDown();
        // The pool is not part of the world, so it has to be emptied separately.
        engine::ParticlePool::Reset();
    }
    GameAudioManager* audio = nullptr;
};

TEST_F(SpawnEndingTest, TheBossComesOnceWithItsAlertAndMusic) {
    MakeSpawn();
    StartDay(0, PlayState::BOSS);
    // Twenty seconds in the boss state, so a launch that repeated itself would show as a second
    // flash or a second boss.
    RunUntil(20);
    ASSERT_EQ(alerts.flashes.size(), 1u);
    EXPECT_EQ(alerts.flashes[0].message, "^1ALERT!");
    EXPECT_EQ(alerts.flashes[0].color, engine::Color(1, 1, 1, 1));
    EXPECT_EQ(alerts.flashes[0].pos, (Vector3{0, 0, 0}));
    // Named by its template's path, like the formations, although it is built with the name "B".
    EXPECT_EQ(Count("Boss(Clone)"), 1);
    EXPECT_EQ(Formations(), 0) << "nothing else while the boss is up";
    EXPECT_TRUE(spawner->bossLaunched);
    EXPECT_TRUE(audio->myMusicSources.count("BOSS_FIGHT"));
    EXPECT_EQ(spawner->currentPlayState, PlayState::BOSS) << "the triggers end the fight";
}

TEST_F(SpawnEndingTest, ADayWithoutItsBossTemplateIsWonWhenItsTimeIsUp) {
    DayPrefs day = PlainDay();
    // No template is registered under this path, so loading the boss fails when the fight should
    // start.
    day.dailyBoss = "SpawnTest/NoSuchBoss";
    MakeSpawn(day);
    LogCapture log;
    StartDay(0);
    float wonAt = -1;
    RunUntil(32, [&] {
        // Notes the first moment the state is neither play nor boss fight, which is when the
        // ending has begun.
        if (wonAt < 0 && spawner->currentPlayState != PlayState::PLAYING &&
            spawner->currentPlayState != PlayState::BOSS)
            wonAt = spawner->elapsedTime;
    });
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Spawn: day 0 has no boss template \"SpawnTest/NoSuchBoss\"; the day is "
                             "won when its time is up"));
    EXPECT_NEAR(wonAt, 30, 0.05f) << "at the end of the day's length";
    // The day counts as won and not as lost, so a missing template cannot stop the player's
    // progress.
    EXPECT_FALSE(spawner->isGameOver);
    EXPECT_TRUE(alerts.flashes.empty()) << "no alert for a boss that does not come";
    EXPECT_FALSE(audio->myMusicSources.count("BOSS_FIGHT"));
}

TEST_F(SpawnEndingTest, TheEndingClearsTheSceneAndOpensTheSummaryAfterItsDelay) {
    struct Case {
        PlayState end;
        float delay;
        const char* panel;
        const char* sound;
        int dayCount;
        float draw;
        const char* cheer;  // nullptr: the dragon stays quiet
    };
    // The two draws choose between two cheers. The dragon cheers for a win from day count 2 on, so
    // the row with count 1 stays quiet, and it stays quiet for a lost day whatever the count.
    const Case cases[] = {
        {PlayState::NEXTDAY, 4, "NextDayPanel", "DAY_END", 5, 0.01f, "veryhappy2"},
        {PlayState::NEXTDAY, 4, "NextDayPanel", "DAY_END", 2, 0.0f, "veryhappy1"},
        {PlayState::NEXTDAY, 4, "NextDayPanel", "DAY_END", 1, 0.0f, nullptr},
        {PlayState::GAMEOVER, 2, "GameOverPanel", "GAME_OVER", 5, 0.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " day " + std::to_string(c.dayCount));
        Build();
        // The anchor marks the centre of the view; the fireworks are later looked for at its x and
        // y, with z -256.
        GameObject::Create("Anchor_MC")->GetTransform().SetPosition({1000, 700, 0});
        MakeSpawn();
        std::vector<std::string> clips;
        testing::ScriptedPanels stack;
        // Installed for a single case and declared after the stack it refers to, so it is gone
        // before the stack is.
        const testing::InstalledForTest<IPanelStack> installed(stack);
        const std::vector<std::string>& panels = stack.shown;
        const engine::Subscription dragon =
            GameManager::DragonClip().Listen([&clips](const std::string& clip) { clips.push_back(clip); });
        StartDay(c.dayCount, PlayState::BOSS);
        // A few frames in the boss state, so that there is a boss and its music for the ending to
        // clear away.
        Frames(3);
        audio->PlaySound("ROTOR_LOOP", true);
        // Kept as a handle so that the test can see the boss go; a plain pointer would be left
        // dangling.
        engine::Handle<GameObject> boss = GameObject::Find("Boss(Clone)");
        ASSERT_TRUE(boss);

        spawner->currentPlayState = c.end;
        // Scripted just before the ending, so that the launch of the boss cannot use up the draw
        // meant for the cheer.
        engine::Random::Script({c.draw});
        Frames(1);
        const float endedAt = engine::Time::FixedTime();
        EXPECT_EQ(spawner->currentPlayState, PlayState::INGAMEPANEL);
        EXPECT_EQ(spawner->isGameOver, c.end == PlayState::GAMEOVER);
        // The delay is stored as a point in fixed time, not as a countdown, so it is compared with
        // the end time plus 4 s for a win or 2 s for a loss.
        EXPECT_NEAR(spawner->panelDelay, endedAt + c.delay, 1e-3f);
        EXPECT_FALSE(boss) << "the garbage goes";
        EXPECT_EQ(clips, c.cheer ? std::vector<std::string>{c.cheer} : std::vector<std::string>{});
        EXPECT_EQ(Count("CLIP: ENDGAME_FIREWORKS"), c.end == PlayState::NEXTDAY ? 1 : 0);
        int fireworks = 0;
        for (GameObject* effect : GameObject::FindGameObjectsWithTag("particle"))
            fireworks += effect->GetTransform().Position() == Vector3{1000, 700, -256};
        EXPECT_EQ(fireworks, c.end == PlayState::NEXTDAY ? 1 : 0) << "fireworks at the centre for a win";

        while (engine::Time::FixedTime() < endedAt + c.delay - 0.05f) Frames(1);
        // The loop above stops 0.05 s early, so the panel must not be open yet.
        EXPECT_TRUE(panels.empty());
        EXPECT_FALSE(audio->myMusicSources.count("BOSS_FIGHT")) << "faded out over 0.8 s";
        EXPECT_FALSE(audio->myMusicSources.count("ROTOR_LOOP"));
        // Five steps are 0.1 s, enough to pass the moment when the panel is due.
        Frames(5);
        EXPECT_EQ(panels, std::vector<std::string>{c.panel});
        EXPECT_EQ(spawner->currentPlayState, PlayState::PAUSED);
        EXPECT_EQ(Count(std::string("CLIP: ") + c.sound), 1);
        // Another 1.2 s, in which a panel opened anew at each step would pile up.
        Frames(60);
        EXPECT_EQ(panels.size(), 1u) << "shown once";
    }
}

TEST_F(SpawnEndingTest, TheSummaryWaitsWhileTheGameIsPaused) {
    MakeSpawn();
    testing::ScriptedPanels stack;
    const testing::InstalledForTest<IPanelStack> installed(stack);
    const std::vector<std::string>& panels = stack.shown;
    StartDay(0, PlayState::GAMEOVER);
    Frames(3);
    ASSERT_EQ(spawner->currentPlayState, PlayState::INGAMEPANEL);
    gm->SetState(GameState::PAUSED);
    // Six seconds, well past the 2 s delay of a lost day. The wait must depend on the game's state
    // as well as on the time.
    Frames(300);
    EXPECT_TRUE(panels.empty());
    EXPECT_EQ(spawner->currentPlayState, PlayState::INGAMEPANEL);
    gm->SetState(GameState::PLAYING);
    // The moment has long passed, so the panel opens as soon as play goes on and the delay is not
    // counted again.
    Frames(2);
    EXPECT_EQ(panels, std::vector<std::string>{"GameOverPanel"});
}

// ---- Practice ---------------------------------------------------------------------------------------

TEST_F(SpawnTest, TheGunPracticePraisesAndShowsTheReadyButtonAtTheThirdBalloon) {
    GameObject* left = GameObject::Create("Anchor_LC");
    // The button is placed relative to this anchor, so it follows the left edge of the view.
    left->GetTransform().SetPosition({100, 768, 0});
    PanelManager* panels = PanelManager::Create();
    // The pointing hand that appears with the button is made from this template, so it has to be
    // set before the third balloon.
    panels->theHand = engine::Resources::Load("SpawnTest/Hand");
    MakeSpawn();
    const std::vector<std::string>& combos = alerts.combos;
    // Collects the counts sent out, to show later that a balloon after the third reports nothing.
    std::vector<int> popped;
    int resets = 0;
    const engine::Subscription poppedCount =
        Spawn::PracticeBalloonPopped().Listen([&popped](int count) { popped.push_back(count); });
    const engine::Subscription started = Spawn::PracticeStarted().Listen([&resets] { ++resets; });
    StartDay(0, PlayState::PRACTICE_GUN);
    spawner->InitPractice();
    // Starting a practice is announced once, by InitPractice and not by the reset of the day.
    EXPECT_EQ(resets, 1);
    engine::Time::SetTimeScale(0);  // the slide counts real time

    spawner->IncreaseBalloonCounter();
    spawner->IncreaseBalloonCounter();
    // Praise comes for the first two balloons; the third brings the button instead, so the list
    // stays at two.
    EXPECT_EQ(combos, (std::vector<std::string>{"^0GREAT!", "^0WONDERFUL!"}));
    EXPECT_EQ(GameObject::Find("ReadyButton(Clone)"), nullptr);
    spawner->IncreaseBalloonCounter();
    EXPECT_TRUE(spawner->isReadyButtonOnScreen);
    GameObject* button = GameObject::Find("ReadyButton(Clone)");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetTransform().Parent(), &left->GetTransform());
    EXPECT_EQ(button->GetTransform().LocalPosition(), (Vector3{-260, -87, -240})) << "beyond the left edge";
    GameObject* hand = GameObject::Find("Hand(Clone)");
    ASSERT_NE(hand, nullptr);
    const PointingHand* pointer = hand->GetComponent<PointingHand>();
    EXPECT_TRUE(pointer->hasShowHideCycle);
    EXPECT_FLOAT_EQ(pointer->shownDuration, 5);
    EXPECT_FLOAT_EQ(pointer->hiddenDuration, 20);
    // One second in 20 frames, by which time the slide has gone from x -260 to 270.
    Frames(20, 0.05);
    EXPECT_EQ(button->GetTransform().LocalPosition(), (Vector3{270, -87, -240})) << "wholly in sight";

    spawner->IncreaseBalloonCounter();  // once the button is up, balloons no longer count
    EXPECT_EQ(spawner->practiceBalloonCounter, 3);
    EXPECT_EQ(popped, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(combos.size(), 2u);
    // A direct call while the button is up must do nothing, or a second one would lie on top of
    // the first.
    spawner->DisplayReadyButton();
    EXPECT_EQ(Count("ReadyButton(Clone)"), 1) << "shown once";

    // A new practice starts counting again.
    spawner->InitPractice();
    EXPECT_EQ(spawner->practiceBalloonCounter, 0);
    // Cleared so that the next practice can show its own button at its third balloon.
    EXPECT_FALSE(spawner->isReadyButtonOnScreen);
}

TEST_F(SpawnTest, WithoutTheLeftAnchorTheReadyButtonCountsAsShown) {
    MakeSpawn();
    // With no anchor there is nowhere to put the button. The flag is set all the same, so the
    // attempt is not made again with each further balloon.
    spawner->DisplayReadyButton();
    EXPECT_TRUE(spawner->isReadyButtonOnScreen);
    EXPECT_EQ(Count("ReadyButton(Clone)"), 0);
}

// ---- The final battle -------------------------------------------------------------------------------

TEST_F(SpawnTest, TheFinalBattleSendsWavesOfFiveWhileTheBossIsAway) {
    GameObject* centre = GameObject::Create("Anchor_MC");
    centre->GetTransform().SetPosition({1024, 768, 0});
    MakeSpawn();
    const std::vector<engine::Handle<GameObject>>& restarted = boss.restarted;
    // The final battle is day count 40, which plays with the last of the 40 records.
    StartDay(40);
    spawner->BringTheKing();
    EXPECT_EQ(spawner->currentPlayState, PlayState::FINAL_BOSS);
    EXPECT_TRUE(spawner->kingOnScreen);
    GameObject* king = GameObject::Find("King(Clone)");
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(king->GetTransform().Parent(), &centre->GetTransform());
    // Relative to the centre of the view, and so high that the king begins above it and has to
    // come in.
    EXPECT_EQ(king->GetTransform().LocalPosition(), (Vector3{-300, 1350, 100}));

    RunUntil(10);
    EXPECT_EQ(Formations(), 0) << "none while the boss is on screen";
    // Marks the king as away, which is what lets the formations start.
    spawner->StartComplexesInFinalBattle();
    EXPECT_FALSE(spawner->kingOnScreen);
    // Thirty seconds have room for more than five formations at one every 4 s, so it is the size
    // of the wave that ends it and not the time.
    RunUntil(40);
    EXPECT_EQ(Formations(), 5);
    EXPECT_EQ(spawner->complexesStarted, 5);
    // The wave has been sent in full but is still there, and the king waits for its last formation
    // to go.
    EXPECT_TRUE(restarted.empty()) << "the boss waits until the wave is gone";
    EXPECT_FALSE(spawner->kingOnScreen);

    // The king has a tag of his own and so is not caught by this.
    for (GameObject* unit : GameObject::FindGameObjectsWithTag("complexroot")) engine::Destroy(unit);
    RunUntil(45);
    EXPECT_TRUE(spawner->kingOnScreen);
    ASSERT_EQ(restarted.size(), 1u);
    // The same king comes back; no second one is made from the template.
    EXPECT_EQ(restarted[0].Get(), king);
    EXPECT_EQ(Formations(), 0);

    // The next retreat brings the next wave.
    spawner->StartComplexesInFinalBattle();
    RunUntil(50);
    // Two within 5 s shows that the count of the wave started again from 0 after the first five.
    EXPECT_EQ(Formations(), 2);
}

TEST_F(SpawnTest, WhenTheFinalBattlesTimeRunsOutAnUndefeatedBossFlees) {
    struct Case {
        const char* name;
        bool king;
        bool defeated;
        PlayState after;
        int escapes;
    };
    // A lost battle is over and its ending already runs (the game-over panel) three frames on.
    for (const Case& c : {Case{"undefeated", true, false, PlayState::INGAMEPANEL, 1},
                          Case{"defeated", true, true, PlayState::FINAL_BOSS, 0},
                          Case{"no boss at all", false, false, PlayState::INGAMEPANEL, 0}}) {
        SCOPED_TRACE(c.name);
        Build();
        MakeSpawn();
        // The recorder outlives the rebuilt world, so the escape noted in the first case would be
        // counted again in the next ones.
        boss.escaped.clear();
        boss.defeated = c.defeated;
        StartDay(40);
        LogCapture log;
        spawner->BringTheKing();
        // Removes the king after his entrance, so the battle runs with nobody to ask whether he is
        // beaten.
        if (!c.king) engine::Destroy(GameObject::Find("King(Clone)"));
        // Skips the two minutes of the battle: a single step of 0.02 s crosses the limit, and the
        // other two let the lost battle go on to its panel.
        spawner->elapsedTime = spawner->finalBossTime - 0.01f;
        Frames(3);
        ASSERT_EQ(boss.escaped.size(), static_cast<std::size_t>(c.escapes));
        for (const std::string& tag : boss.escaped) EXPECT_EQ(tag, "finalboss");
        // Compared as numbers, so that a failure prints readable values.
        EXPECT_EQ(static_cast<int>(spawner->currentPlayState), static_cast<int>(c.after));
        if (!c.king) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                     "Spawn: the final battle is over and there is no final boss; it is lost"));
        }
    }
}

}  // namespace
}  // namespace hamfall
