// The dragon and its flies on the real templates and art: the meter and the loaded pulse, the
// touch that spends ten flies, the days and play states it fires in, the sweep's aim and its
// eleven fireballs, the clip queue, and shot flies flying into the mouth to be eaten.
#include "combat/Arrow.h"
#include "combat/DragonTemplates.h"
#include "combat/Fluffy.h"
#include "combat/Fly.h"
#include "combat/GunTemplates.h"
#include "engine/AnimatedSprite.h"
#include "engine/AnimationClip.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/ClippedSprite.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Installed.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/SpriteCollection.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/IDragonPresence.h"
#include "game/Spawn.h"

#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::World;

// Drives a world in fixed steps and checks the dragon through its own fields, the game manager's
// fly count, the saved preferences and the objects in the world. BuildScene makes the game
// manager, the sounds and the spawner first, then MakeDragon adds the dragon, which takes its
// starting count from the manager. A test then acts through a touch, a game manager event or an
// arrow, steps the world and looks again. The ids listed here become clips without samples, so a
// sound is checked by its object, not by ear.
const std::vector<std::string> kSounds = {"FLUFFY_READY", "FLUFFY_FIRE",  "FLY_HIT",
                                          "FLUFFY_GULP1", "FLUFFY_GULP2", "FLY_BUZZING"};

// Tests that loop over whole scenes call World::Reset and then BuildScene again, so nothing built
// by one pass may be used in the next.
class DragonTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-dragon");
        // A failed open returns from here before BuildScene, leaving gm and spawner null.
        // GoogleTest then skips the test body but still runs TearDown.
        ASSERT_TRUE(store->Opened());
        engine::Audio::OpenSilent();
        BuildScene();
    }
    // A game manager on day 4, the sounds the dragon and flies play, and a spawner in play.
    void BuildScene() {
        gm = GameManager::Create();
        // The day count starts at zero, so 3 is day 4, the first on which a touch makes the dragon
        // fire.
        gm->EditProgress().SetDayCount(3);
        World::BuildScope scope;
        auto* audio = GameObject::Create("GameAudioManager")->AddComponent<GameAudioManager>();
        for (const std::string& id : kSounds) {
            auto clip = std::make_shared<const engine::AudioClip>(id, 30, [] { return engine::AudioClip::Samples{}; });
            audio->soundClips.push_back({id, std::move(clip), AudioGroup::SFX});
        }
        spawner = GameObject::Create("Spawner")->AddComponent<Spawn>();
        // Forty entries, indices 0 to 39, so the day count of 3 set above has its own entry.
        spawner->DayDefaults = std::vector<DayPrefs>(40, DayPrefs{});
        spawner->currentPlayState = PlayState::PLAYING;
    }
    // The world goes first and the store last. The random reset drops values scripted by a test,
    // so they cannot leak into the next one.
    void TearDown() override {
        WorldTest::TearDown();
        engine::Random::Reset();
        store.reset();
    }

    // The scene's dragon and meter with `flies`, started; the day script itself stays idle.
    Fluffy* MakeDragon(int flies) {
        // The count has to be in the game manager before the first step, because the dragon reads
        // its starting flies from there.
        gm->SetNumberOfFlies(flies);
        GameObject* dragon = CreateDragon({1480, 165, -160}, {1175, 175, -160});
        Steps(1);
        // Disabled only after that first step. Its currentPlayState can still be read, and tests
        // go on setting it to decide whether the dragon may fire.
        spawner->SetEnabled(false);
        return dragon->GetComponent<Fluffy>();
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(engine::Time::kFixedStep);
    }
    // The cast truncates, so the added half rounds to the nearest step: a quotient of 24.9998
    // gives 25 steps instead of 24.
    static void RunFor(float seconds) { Steps(static_cast<int>(seconds / engine::Time::kFixedStep + 0.5f)); }
    // Sounds playing now, by id.
    static int Played(const std::string& id) {
        // Each playing sound is a world object named after its clip. Objects already destroyed but
        // not yet flushed are skipped, so an ended sound does not count.
        int n = 0;
        for (const auto& o : World::Get().Objects())
            if (o->Name() == "CLIP: " + id && !o->IsDestroyed()) ++n;
        return n;
    }
    // The name must match exactly, so instances of a template need their "(Clone)" suffix.
    static int Count(const std::string& name) {
        int n = 0;
        for (const auto& o : World::Get().Objects())
            if (o->Name() == name && !o->IsDestroyed()) ++n;
        return n;
    }
    // A bare object without a Balloon component: the dragon's aim goes by the tag and the position
    // alone.
    static GameObject* Balloon(Vector3 at) {
        GameObject* o = GameObject::Create("Balloon");
        o->SetTag("balloon");
        o->GetTransform().SetPosition(at);
        return o;
    }

    std::unique_ptr<testing::TempStore> store;
    // Both point into the current world and go stale when it is reset, until BuildScene assigns
    // them again.
    GameManager* gm = nullptr;
    Spawn* spawner = nullptr;
};

TEST_F(DragonTest, EveryClipTheGameAsksForExistsAndHandsOnAtItsEnd) {
    Fluffy* dragon = MakeDragon(0);
    engine::SpriteCollection* art = dragon->fluffyAnimated->Collection();
    ASSERT_NE(art, nullptr);
    const engine::AnimationLibrary& clips = engine::AnimationLibrary::Of(*art);
    for (const char* name : {"idle", "fire", "eating", "laugh1", "laugh2", "smile", "cheer1", "cheer2", "happy",
                             "veryhappy1", "veryhappy2"}) {
        SCOPED_TRACE(name);
        const engine::AnimationClip* clip = clips.Find(name);
        ASSERT_NE(clip, nullptr);
        // The queue moves on only at event frames: a clip without one would play forever.
        ASSERT_FALSE(clip->frames.empty());
        EXPECT_FALSE(clip->frames.back().eventText.empty());
        // The last event must hand on to the next clip, so it cannot be the cue that starts the
        // sweep.
        EXPECT_NE(clip->frames.back().eventText, "StartTheFire");
        for (const engine::AnimationFrame& f : clip->frames) EXPECT_GE(f.spriteId, 0);
    }
    int fireEvents = 0;
    // Each comparison adds 0 or 1. Exactly one cue means one touch starts one sweep.
    for (const engine::AnimationFrame& f : clips.Find("fire")->frames) fireEvents += f.eventText == "StartTheFire";
    EXPECT_EQ(fireEvents, 1);
}

TEST_F(DragonTest, TheMeterFillsToTenAndTheTenthFlyLoadsTheDragon) {
    Fluffy* dragon = MakeDragon(9);
    // The bar is clipped to a tenth per fly: 9 flies give 0.9. Past ten it stays at 1.0 while the
    // label goes on counting, as the 15 below shows.
    EXPECT_FLOAT_EQ(dragon->flyOMeterBar->clipTopRight.y, 0.9f);
    EXPECT_EQ(dragon->flyOMeterLabel->Text(), "9");
    EXPECT_FALSE(dragon->isLoaded);
    // One fly short of ten, a touch must change nothing: no flies spent, no fire begun.
    dragon->OnDragonTouched();
    EXPECT_EQ(dragon->flies, 9);
    EXPECT_FALSE(dragon->FireInProgress());
    EXPECT_EQ(Played("FLUFFY_READY"), 0);

    dragon->AddToFlies();
    EXPECT_TRUE(dragon->isLoaded);
    EXPECT_TRUE(dragon->isPulsating);
    EXPECT_EQ(Played("FLUFFY_READY"), 1);
    dragon->AddSomeFlies(5);
    EXPECT_FLOAT_EQ(dragon->flyOMeterBar->clipTopRight.y, 1.0f);
    EXPECT_EQ(dragon->flyOMeterLabel->Text(), "15");
    // Still one: the ready sound belongs to crossing ten, not to each fly added to a loaded
    // dragon.
    EXPECT_EQ(Played("FLUFFY_READY"), 1);
    // The glow: never darker than the pulse allows, and red keeps the most.
    RunFor(0.5f);
    const engine::Color c = dragon->fluffyAnimated->GetColor();
    EXPECT_LT(c.g, 1.0f);
    EXPECT_GE(c.g, 0.7f - 1e-4f);
    EXPECT_GT(c.r, c.g);
}

// With 23 flies the first touch leaves 13, enough to stay loaded, and the second leaves 3, which
// unloads the dragon and ends the pulse.
TEST_F(DragonTest, ATouchSpendsTenFliesAndFiresElevenFireballs) {
    Fluffy* dragon = MakeDragon(23);
    ASSERT_TRUE(dragon->isLoaded);
    dragon->OnDragonTouched();
    EXPECT_EQ(dragon->flies, 13);
    EXPECT_EQ(gm->GetFlies(), 13);
    // The spending is saved at the touch itself, before any step runs.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("flies"), 13);
    EXPECT_EQ(dragon->lastPlayedClip, "fire");
    EXPECT_TRUE(dragon->FireInProgress());
    EXPECT_TRUE(dragon->isLoaded);
    EXPECT_TRUE(dragon->isPulsating);
    // Not again while this one runs.
    dragon->OnDragonTouched();
    EXPECT_EQ(dragon->flies, 13);

    // The sweep starts at the fire clip's event frame, with its sound.
    for (int guard = 0; !dragon->isFiring && guard < 100; ++guard) Steps(1);
    // The loop above gives up after 100 steps, so a fire clip that never reaches its event fails
    // here instead of hanging the test.
    ASSERT_TRUE(dragon->isFiring);
    EXPECT_EQ(Played("FLUFFY_FIRE"), 1);
    // Eleven launches 0.1 seconds apart take at most 1.1 seconds, so the sweep is over by now
    // while its fireballs are still in the world.
    RunFor(1.3f);
    EXPECT_EQ(dragon->fireballsFired, 11);
    EXPECT_EQ(Count("Fireball(Clone)"), 11);
    EXPECT_FALSE(dragon->isFiring);
    EXPECT_FALSE(dragon->FireInProgress());

    dragon->OnDragonTouched();
    EXPECT_EQ(dragon->flies, 3);
    EXPECT_FALSE(dragon->isLoaded);
    EXPECT_FALSE(dragon->isPulsating);
}

TEST_F(DragonTest, TheDragonFiresOnlyOnItsDaysAndInPlay) {
    struct Case {
        int day;
        PlayState state;
        bool fires;
    };
    // Day counts 2 and 3 test the lower edge, 39 and 40 the upper. Day 45 shows that a boss state
    // does not extend the range, and the last three that a valid day is not enough without a state
    // of play.
    const Case cases[] = {{2, PlayState::PLAYING, false},        {3, PlayState::PLAYING, true},
                          {39, PlayState::BOSS, true},           {40, PlayState::PLAYING, false},
                          {45, PlayState::FINAL_BOSS, false},    {20, PlayState::FINAL_BOSS, true},
                          {3, PlayState::PRACTICE_FLUFFY, true}, {10, PlayState::PAUSED, false},
                          {10, PlayState::NEXTDAY, false},       {10, PlayState::HELPSCREEN, false}};
    Fluffy* dragon = MakeDragon(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        SCOPED_TRACE(static_cast<int>(c.state));
        gm->EditProgress().SetDayCount(c.day);
        spawner->currentPlayState = c.state;
        // No step runs between cases, so a fire begun by one never finishes by itself. The count
        // and flags are put back by hand, or the next touch would be refused for the wrong reason.
        dragon->flies = 12;
        dragon->ableToFire = true;
        dragon->fireProcessStarted = false;
        dragon->OnDragonTouched();
        EXPECT_EQ(dragon->flies, c.fires ? 2 : 12);
        // Back to loaded for the next case.
        dragon->isLoaded = true;
    }
}

TEST_F(DragonTest, TheSweepAimsAtTheHighestBalloonInTheBand) {
    Fluffy* dragon = MakeDragon(10);
    const Vector3 start = dragon->firBallStartPos->GetTransform().Position();
    EXPECT_FLOAT_EQ(start.z, 1) << "fireballs fly in the arrows' plane";
    auto expectAim = [&](Vector3 aim) {
        EXPECT_FLOAT_EQ(Fluffy::AimPoint().x, aim.x);
        EXPECT_FLOAT_EQ(Fluffy::AimPoint().y, aim.y);
        dragon->LaunchSweep();
        // The sweep is laid around a point 180 above the aim and starts 15 degrees below that
        // direction. With eleven fireballs five degrees apart it runs from -15 to +35 degrees
        // around it.
        const float expected = std::atan2(aim.y + 180 - start.y, aim.x - start.x) * engine::Mathf::Rad2Deg - 15;
        EXPECT_NEAR(dragon->startRotation, expected, 1e-3f);
        // Stops the sweep before a step can launch from it, so the only fireballs later come from
        // the last LaunchSweep.
        dragon->isFiring = false;
    };
    {
        SCOPED_TRACE("no balloons");
        expectAim({0, 1200, 0});
    }
    GameObject* high = Balloon({300, 1300, 0});
    {
        SCOPED_TRACE("only above the band");
        // A balloon that is too high still changes the answer: the aim drops to the origin instead
        // of the 1200 height used when there are none.
        expectAim({0, 0, 0});
    }
    Balloon({900, 500, 0});
    Balloon({400, 800, 0});
    Balloon({700, -20, 0});
    {
        SCOPED_TRACE("the highest in the band");
        // 800 beats 500, and the balloon at 1300 is passed over although it is higher, being above
        // the band.
        expectAim({400, 800, 0});
    }
    engine::Destroy(high);

    // The fan: the first along the start angle, each next five degrees up, all at 500 a second.
    dragon->LaunchSweep();
    const float first = dragon->startRotation;
    // Just past one firing interval of 0.1 seconds, enough for the first fireball to be out.
    RunFor(0.11f);
    GameObject* ball = GameObject::Find("Fireball(Clone)");
    ASSERT_NE(ball, nullptr);
    const Vector3 v = ball->GetComponent<engine::Rigidbody>()->Velocity();
    EXPECT_NEAR(v.Magnitude(), 500, 0.5f);
    EXPECT_NEAR(std::atan2(v.y, v.x) * engine::Mathf::Rad2Deg, first, 0.01f);
    // The art is turned a quarter from the flight direction, and adding 360 before the remainder
    // keeps the angle from going negative: a start of 120 gives 210.
    EXPECT_NEAR(ball->GetTransform().EulerAngles().z, std::fmod(first + 90 + 360, 360.0f), 0.01f);
}

TEST_F(DragonTest, AShotFlyFliesIntoTheMouthAndIsEaten) {
    for (const bool firing : {false, true}) {
        SCOPED_TRACE(firing ? "while firing" : "idle");
        World::Reset();
        BuildScene();
        RegisterGunTemplates();
        Fluffy* dragon = MakeDragon(firing ? 10 : 4);
        if (firing) dragon->OnDragonTouched();
        // Read after the touch, so the firing pass starts from 0 with its ten already spent, and
        // the idle pass from 4.
        const int before = dragon->flies;

        GameObject* fly = engine::Instantiate(engine::Resources::Load(Spawn::kFlyPath), {800, 600, -3}, {});
        ASSERT_NE(fly, nullptr);
        Steps(1);
        Fly* bug = fly->GetComponent<Fly>();
        GameObject* arrow = engine::Instantiate(engine::Resources::Load("Arrows/normal"), {500, 600, 1}, {});
        // The arrow starts 300 to the left of the fly, so at 2600 a second it arrives after about
        // 0.115 seconds, which the eight steps below must cover.
        arrow->GetComponent<engine::Rigidbody>()->SetVelocity({2600, 0, 0});
        const Vector3 at = fly->GetTransform().Position();
        Steps(8);
        ASSERT_FALSE(bug->StillAlive());
        EXPECT_EQ(Count("normal(Clone)"), 0) << "the arrow is spent on the fly";
        // A second hit finds it already eaten.
        EXPECT_FALSE(Fly::HitFly(*fly));

        const Vector3 mouth = GameObject::Find("mouthPos")->GetTransform().Position();
        const float flight = (mouth - at).Magnitude() / Fly::kFlightSpeed;
        // Stops about 0.4 seconds before the fly is due, when the dragon has begun to eat but the
        // fly is not yet in the mouth. The clamp keeps a short flight from giving a negative time.
        RunFor(std::max(flight - 0.5f, 0.0f) + 0.1f);
        // A firing dragon keeps its fire clip and makes no gulp, yet the fly still counts once it
        // arrives.
        EXPECT_EQ(dragon->lastPlayedClip == "eating", !firing);
        EXPECT_EQ(Played("FLUFFY_GULP1") + Played("FLUFFY_GULP2"), firing ? 0 : 1);
        EXPECT_EQ(dragon->flies, before);
        // Carries the run about 0.2 seconds past the estimated arrival, where the count goes up by
        // one.
        RunFor(0.6f);
        EXPECT_EQ(dragon->flies, before + 1);
        EXPECT_EQ(gm->GetFlies(), before + 1) << "an eaten fly is kept by the game state";
        EXPECT_EQ(Count("Fly(Clone)"), 0);
    }
}

TEST_F(DragonTest, FliesClimbWeaveAndEscapeAboveTheView) {
    // No dragon is created in this test, so the templates are registered directly before the fly
    // is loaded.
    RegisterDragonTemplates();
    GameObject* fly = engine::Instantiate(engine::Resources::Load(Spawn::kFlyPath), {800, 100, -3}, {});
    Steps(1);
    Fly* bug = fly->GetComponent<Fly>();
    // Both start at zero, so the checks after the loop pass only if the speed really went to each
    // side.
    float lowestSideways = 0, highestSideways = 0;
    for (int i = 0; i < 300; ++i) {
        Steps(1);
        ASSERT_GE(bug->currentXSpeed, -149.0f - 1e-3f);
        ASSERT_LE(bug->currentXSpeed, 151.0f + 1e-3f);
        lowestSideways = std::min(lowestSideways, bug->currentXSpeed);
        highestSideways = std::max(highestSideways, bug->currentXSpeed);
    }
    EXPECT_GT(fly->GetTransform().Position().y, 300) << "a fly climbs on the average";
    EXPECT_LT(lowestSideways, 0);
    EXPECT_GT(highestSideways, 0);
    // Put just above its escape height instead of waiting for the climb. The run after it allows
    // for a removal that need not be immediate.
    fly->GetTransform().SetPosition({800, static_cast<float>(bug->escapeHeight) + 5, -3});
    RunFor(2.5f);
    EXPECT_EQ(Count("Fly(Clone)"), 0);
}

TEST_F(DragonTest, ClipsQueueAndPlayAtTheEventFrames) {
    Fluffy* dragon = MakeDragon(0);
    // The list form of PlayClip queues one clip picked at random, and a scripted 0 picks the
    // first, cheer1. The event's laugh1 was queued before it and stays ahead.
    engine::Random::Script({0.0f});
    GameManager::DragonClip().Invoke("laugh1");
    dragon->PlayClip(std::vector<std::string>{"cheer1", "cheer2"});
    EXPECT_EQ(dragon->clipQueue, (std::vector<std::string>{"laugh1", "cheer1"}));
    EXPECT_EQ(dragon->lastPlayedClip, "idle");
    // The idle clip hands over at its next event frame, each clip at its end.
    RunFor(2.1f);
    EXPECT_NE(dragon->lastPlayedClip, "idle");
    RunFor(4);
    EXPECT_TRUE(dragon->clipQueue.empty());
    EXPECT_EQ(dragon->lastPlayedClip, "idle");
    EXPECT_TRUE(dragon->fluffyAnimated->IsPlaying("idle"));
}

TEST_F(DragonTest, TheFirstDaysFreeFliesAreKeptAndNeverCostOwnedOnes) {
    struct Case {
        int owned, handed, expected;
    };
    // The result is the larger of the two counts: 0 owned and 8 handed gives 8, while 20 owned
    // stays 20 instead of falling to 8.
    for (const Case c : {Case{0, 8, 8}, Case{20, 8, 20}, Case{8, 8, 8}}) {
        SCOPED_TRACE(c.owned);
        World::Reset();
        BuildScene();
        gm->SetNumberOfFliesAndUpdate(c.owned);
        Fluffy* dragon = MakeDragon(c.owned);
        GameManager::DragonFliesSet().Invoke(c.handed);
        EXPECT_EQ(dragon->flies, c.expected);
        EXPECT_EQ(gm->GetFlies(), c.expected);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("flies"), c.expected);
    }
}

TEST_F(DragonTest, PracticeFliesAreLentAndThePulseStopsBelowTen) {
    // The practice state is set before the dragon exists, so it is in force from the dragon's
    // first step.
    spawner->currentPlayState = PlayState::PRACTICE_FLUFFY;
    gm->SetNumberOfFlies(5);
    GameObject* o = CreateDragon({1480, 165, -160}, {1175, 175, -160});
    Steps(1);
    spawner->SetEnabled(false);
    Fluffy* dragon = o->GetComponent<Fluffy>();
    GameManager::DragonFliesSet().Invoke(42);
    EXPECT_TRUE(dragon->isLoaded);
    dragon->OnDragonTouched();
    // The touch costs ten here too, 42 to 32, but only from the dragon's own count.
    EXPECT_EQ(dragon->flies, 32);
    EXPECT_TRUE(dragon->isReadyButtonOnScreen);
    EXPECT_EQ(gm->GetFlies(), 5) << "the practice's flies stay the practice's";

    // The practice's ready button: eight flies, and the pulse stops.
    GameManager::DragonFliesSet().Invoke(8);
    // Setting eight flies does not end the pulse by itself. KillAnim does, and it unloads the
    // dragon only when fewer than ten are left.
    EXPECT_TRUE(dragon->isPulsating);
    dragon->KillAnim();
    EXPECT_FALSE(dragon->isPulsating);
    EXPECT_FALSE(dragon->isLoaded);
    EXPECT_EQ(dragon->flyOMeterLabel->Text(), "8");

    // Twelve left: stays loaded.
    dragon->SetFlies(12);
    dragon->KillAnim();
    EXPECT_TRUE(dragon->isLoaded);

    // The days without the dragon hide it and its meter, which the day's set-up still finds.
    dragon->PlayClip("smile");
    engine::Installed<IDragonPresence>::Get().ShowDragon(*o, false);
    EXPECT_FALSE(o->ActiveSelf());
    // The smile queued just before must be gone, so a hidden dragon keeps no clips waiting.
    EXPECT_TRUE(dragon->clipQueue.empty());
    EXPECT_NE(GameObject::Find("FlyOMeter"), nullptr);
    // Only the bar and the label are switched off. The meter object itself can still be found by
    // name.
    EXPECT_FALSE(dragon->flyOMeterBar->Enabled());
    EXPECT_FALSE(dragon->flyOMeterLabel->Enabled());
    engine::Installed<IDragonPresence>::Get().ShowDragon(*o, true);
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_TRUE(dragon->flyOMeterBar->Enabled());

    // A gone dragon leaves no hook behind.
    engine::Destroy(o);
    // Destroy is deferred, so without this flush the dragon's listeners would still be counted
    // below.
    World::Get().FlushDestroyed();
    EXPECT_EQ(GameManager::DragonClip().Count(), 0u);
    EXPECT_EQ(GameManager::DragonFliesSet().Count(), 0u);
    // Without a dragon the day's set-up only switches the object it found.
    GameObject* cheerleader = GameObject::Create("Cheerleader");
    engine::Installed<IDragonPresence>::Get().ShowDragon(*cheerleader, false);
    EXPECT_FALSE(cheerleader->ActiveSelf());
}

TEST_F(DragonTest, TheContentTunesTheSweepAndTheFliesAndBadValuesKeepTheDefaults) {
    {
        // This capture ends with its block, so the count of lines further down covers only the
        // parsed text.
        engine::LogCapture log;
        const DragonContent shipped = DragonContent::Load(engine::GamePaths::Content("dragon.json"));
        // The streamed text is evaluated only when the check fails, which is when there is a first
        // line to read.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        EXPECT_FLOAT_EQ(shipped.fireRate, 0.1f);
        // The setting is one less than the number launched: 10 here gives the eleven fireballs of
        // a sweep.
        EXPECT_EQ(shipped.nuberOfFireballs, 10);
    }
    engine::LogCapture log;
    const DragonContent c = DragonContent::Parse(
        R"({"dragon": {"fireRate": 0.2, "nuberOfFireballs": "many", "rotationStep": 7},
            "fly": {"baseVerticalSpeed": -5, "maxHorizontalSpeed": 90}})",
        "test");
    EXPECT_FLOAT_EQ(c.fireRate, 0.2f);
    EXPECT_EQ(c.nuberOfFireballs, 10);
    EXPECT_FLOAT_EQ(c.rotationStep, 7);
    EXPECT_FLOAT_EQ(c.flyBaseVerticalSpeed, 100);
    EXPECT_FLOAT_EQ(c.flyMaxHorizontalSpeed, 90);
    // One line for each rejected value, the text given as a fireball count and the negative climb
    // speed. Each falls back alone, while the good values beside them are kept.
    EXPECT_EQ(log.Lines().size(), 2u);
    // A root that is not an object leaves the defaults in place. It is parsed after the count
    // above, so anything it logs does not disturb that check.
    EXPECT_EQ(DragonContent::Parse("[1, 2]", "test").nuberOfFireballs, 10);
}

}  // namespace
}  // namespace hamfall
