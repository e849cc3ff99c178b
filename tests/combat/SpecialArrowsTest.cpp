// The three upgraded arrows that act on a second tap, built from the game's own templates: the
// bomb's blast (damage by distance, scores, effects, pushes, pigs, the fuse that burns on a
// stuck bomb), the metal arrow's ring of shurikens scored as one shot, the heavy arrow's dropped
// load, and which taps count for which arrow.
#include "combat/Arrow.h"
#include "combat/ArrowHeavyUpgraded.h"
#include "combat/ArrowMetalUpgraded.h"
#include "combat/ArrowWithBomb.h"
#include "combat/Balloon.h"
#include "combat/BalloonTemplates.h"
#include "combat/Fly.h"
#include "combat/GunTemplates.h"
#include "combat/Pig.h"
#include "engine/AnimatedSprite.h"
#include "engine/AnimationClip.h"
#include "engine/BoxCollider.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/ParticlePool.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/ParticleFX.h"
#include "game/Spawn.h"

#include "support/EffectProbe.h"
#include "support/IdleSpawner.h"
#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::World;

// The effects that the probe counts. An effect whose plays a test wants to read through Played
// belongs in this list.
const std::vector<std::string> kEffects = {"BOMB_EXPLOSION", "BALLEXPL_BOMBROCKET", "BALLEXPL_SMALL", "BALLEXPL_BOSS",
                                           "BALLEXPL_SHURIKEN"};

// A playing day without gravity: a game manager, a day script, countable effects and the real
// arrow templates. Balloons are held still where they are put.
class SpecialArrowsTest : public testing::WorldTest {
protected:
    // Gravity is off so that arrows fly straight and positions in the tests can be worked out
    // directly. The tests of the heavy load switch it on again themselves.
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-special");
        ASSERT_TRUE(store->Opened());
        // The particle pool and the input queue are shared by the tests in the process, so they
        // are cleared both here and in TearDown.
        engine::ParticlePool::Reset();
        engine::Input::Reset();
        engine::Physics::SetGravity({0, 0, 0});
        gm = GameManager::Create();
        gm->SetState(GameState::PLAYING);
        spawn = testing::CreateIdleSpawner();
        testing::CreateProbedEffects("SpecialArrowsTest/FX", kEffects);
        RegisterGunTemplates();
        // The listeners capture this, so the subscriptions must not outlive the fixture. TearDown
        // clears them. Otherwise Fresh would add a second pair, and each combo and burst would be
        // recorded twice.
        heard.push_back(Arrow::ComboShot().Listen([this](int balloons) { combos.push_back(balloons); }));
        heard.push_back(Arrow::BalloonShot().Listen([this](int kind) { shotKinds.push_back(kind); }));
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::Physics::SetGravity({0, -981, 0});
        engine::ParticlePool::Reset();
        engine::Input::Reset();
        // The fuse test sets the scale to 0 and may leave early through an ASSERT, so the normal
        // speed is restored here for whatever runs next.
        engine::Time::SetTimeScale(1);
        heard.clear();
        store.reset();
    }

    // A new day for the next case of a table.
    void Fresh() {
        // Runs the fixture's own cycle within one test. gm and spawn point to new objects
        // afterwards, so a case has to set its play state and gravity after this call. The
        // recorded values are fixture members and would otherwise carry over from case to case.
        TearDown();
        SetUp();
        combos.clear();
        shotKinds.clear();
    }
    // Builds a bare balloon with the parts a hit needs. The caller should keep it in a Handle if
    // it may burst, because the returned pointer does not tell when the object is gone.
    static Balloon* MakeBalloon(Vector3 at, int hp) {
        World::BuildScope scope;
        GameObject* o = GameObject::Create("Balloon");
        o->SetTag("balloon");
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        auto* sphere = o->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(50);
        // As a trigger it reports the contact without pushing the arrow off its line.
        sphere->SetTrigger(true);
        auto* b = o->AddComponent<Balloon>();
        b->HP = hp;
        // This speed is what keeps the balloon where it was put.
        b->speed = Balloon::kSpeedOffset;
        return b;
    }
    // The game's pig, floating where it is put.
    static Pig* MakePig(Vector3 at) {
        World::BuildScope scope;
        GameObject* o = BuildPig();
        o->GetTransform().SetPosition(at);
        o->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        return o->GetComponent<Pig>();
    }
    // An arrow of `path` at `at` with the velocity `v`.
    template <class A = Arrow>
    static A* Launch(const std::string& path, Vector3 at, Vector3 v) {
        // The half turn points the arrow along +x, since arrows fly along their own -x axis. The
        // velocity is set by the caller and takes the place of the arrow's usual speed.
        GameObject* o = engine::Instantiate(engine::Resources::Load(path), at, {0, 0, 180});
        o->GetComponent<engine::Rigidbody>()->SetVelocity(v);
        // The cast gives null when the template carries another kind of arrow, so a test can check
        // for null to prove which class a path builds.
        return dynamic_cast<A*>(o->GetComponent<Arrow>());
    }
    static void Steps(int n) {
        // Advances by the fixed physics step, so one call with n = 1 moves the bodies by one step.
        for (int i = 0; i < n; ++i) World::Get().Step(engine::Time::kFixedStep);
    }
    // A finger put down and, a frame later, lifted: the frame after this has it ended.
    static void LiftFinger() {
        engine::Input::QueueFingerDown(0, {500, 500});
        Steps(1);
        engine::Input::QueueFingerUp(0, {500, 500});
    }
    static std::vector<std::string> Labels() {
        // Collects the score labels in the order of the world's object list. The combo test
        // compares that order, so it sees which amount came first.
        std::vector<std::string> out;
        for (const auto& o : World::Get().Objects())
            if (o->Name() == "FloatingScore(Clone)" && !o->IsDestroyed())
                out.push_back(o->GetComponent<engine::TextLabel>()->Text());
        return out;
    }
    // Instances carry the template's name followed by (Clone), and that full name is what must be
    // passed here. Objects marked as destroyed but not yet removed are left out.
    static std::vector<GameObject*> Named(const std::string& name) {
        std::vector<GameObject*> out;
        for (const auto& o : World::Get().Objects())
            if (o->Name() == name && !o->IsDestroyed()) out.push_back(o.get());
        return out;
    }
    static int Played(const std::string& id) { return testing::EffectProbe::Plays()[id]; }

    std::unique_ptr<testing::TempStore> store;
    GameManager* gm = nullptr;
    Spawn* spawn = nullptr;
    std::vector<int> combos, shotKinds;
    std::vector<engine::Subscription> heard;
};

const Vector3 kBombAt{800, 600, 1};

TEST_F(SpecialArrowsTest, TheBlastDamagesBalloonsByHowNearTheyAre) {
    struct Case {
        float dist;
        int hpAfter;
    };
    // The damage drops by one for each hundred units: 4 points up to 50 units away, 3 at 150, 2 at
    // 250, 1 at 350 and still 1 at 399. At exactly 400 the blast does nothing. Ten hit points are
    // enough for each balloon to survive and show its loss.
    const Case cases[] = {{0, 6}, {50, 6}, {150, 7}, {250, 8}, {350, 9}, {399, 9}, {400, 10}, {650, 10}};
    auto* bomb = Launch<ArrowWithBomb>("Arrows/fireUpgraded", kBombAt, {0, 0, 0});
    ASSERT_NE(bomb, nullptr) << "the upgraded fire arrow is the bomb";
    EXPECT_EQ(bomb->timer, 3);
    Steps(1);
    // Put round the bomb after its first step, so it blasts them before it could hit them.
    std::vector<engine::Handle<Balloon>> balloons;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Places the balloons in different directions, 36 degrees apart, so the results depend on
        // the distance and not on one side of the bomb.
        const float a = (40.0f + 36.0f * static_cast<float>(i)) * engine::Mathf::Deg2Rad;
        // The balloons share the bomb's z, so that dist is the full distance between them. This
        // matters at 399 and 400, where the reach ends.
        const Vector3 at = cases[i].dist == 0 ? kBombAt
                                              : Vector3{kBombAt.x + cases[i].dist * std::cos(a),
                                                        kBombAt.y + cases[i].dist * std::sin(a), kBombAt.z};
        balloons.emplace_back(MakeBalloon(at, 10));
    }
    const int shots = spawn->shootCounter;
    // The damage is done within this call, which is why the hit points are read before another
    // step. The handles are checked first, as they would be empty for a burst balloon.
    bomb->ExplodeThatBastards();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(balloons[i]);
        EXPECT_EQ(balloons[i]->HP, cases[i].hpAfter) << "at " << cases[i].dist;
    }
    Steps(1);
    // Of the eight balloons six are closer than 400 units, and each of those gets a label although
    // none of them burst.
    EXPECT_EQ(Labels().size(), 6u) << "every balloon in reach scores its hit";
    EXPECT_EQ(Played("BOMB_EXPLOSION"), 1);
    EXPECT_TRUE(Named("fireUpgraded(Clone)").empty()) << "the bomb is gone";
    EXPECT_EQ(gm->GetScoreMultiplier(), 1) << "nothing burst: the run is over";
    EXPECT_EQ(spawn->shootCounter, shots) << "the blast makes no accuracy entry";
}

TEST_F(SpecialArrowsTest, ABurstBalloonScoresItsHitPointsAndShowsTheBlastsEffect) {
    struct Case {
        const char* name;
        int hp;
        PlayState state;
        const char* effect;
    };
    // The effect depends on the hit points before the blast: two give the large one, one gives the
    // small one. On a boss day the boss effect replaces the large one for the same balloon.
    const Case cases[] = {{"big", 2, PlayState::PLAYING, "BALLEXPL_BOMBROCKET"},
                          {"small", 1, PlayState::PLAYING, "BALLEXPL_SMALL"},
                          {"boss day", 2, PlayState::BOSS, "BALLEXPL_BOSS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Set after Fresh, which has just made a new spawn with its own state.
        spawn->currentPlayState = c.state;
        // At 150 units the blast takes 3 points, more than either balloon has, so both sizes
        // burst.
        engine::Handle<Balloon> balloon = MakeBalloon({kBombAt.x, kBombAt.y + 150, 0}, c.hp);
        auto* bomb = Launch<ArrowWithBomb>("Arrows/fireUpgraded", kBombAt, {0, 0, 0});
        Steps(1);
        bomb->ExplodeThatBastards();
        Steps(1);
        EXPECT_FALSE(balloon);
        EXPECT_EQ(Played(c.effect), 1);
        // The score is 50 for each hit point the balloon had, not for the damage dealt: 100 for
        // the balloon with two points, although the blast was worth three.
        EXPECT_EQ(Labels(), (std::vector<std::string>{std::to_string(c.hp * 50)}));
        EXPECT_EQ(gm->GetDailyScore(), c.hp * 50);
        EXPECT_NEAR(gm->GetScoreMultiplier(), 1.1f, 1e-5) << "a burst goes on with the run";
        EXPECT_EQ(shotKinds, (std::vector<int>{static_cast<int>(ArrowTypes::fire)}));
        // A single burst is no combo, so the event stays silent.
        EXPECT_TRUE(combos.empty());
    }
}

TEST_F(SpecialArrowsTest, PigsNearTheBlastBecomeHamAndTheFartherOnesPullAFace) {
    // The three distances fall into the three zones: 200 units turns the pig into ham, 300 leaves
    // it alive but shocked, and 420 is outside the blast.
    Pig* near = MakePig({kBombAt.x + 200, kBombAt.y, 0});
    Pig* far = MakePig({kBombAt.x - 300, kBombAt.y, 0});
    Pig* away = MakePig({kBombAt.x, kBombAt.y + 420, 0});
    // A fly in the blast, with a dragon's mouth to fly to.
    GameObject::Create("Cheerleader");
    GameObject::Create("mouthPos")->GetTransform().SetPosition({1500, 200, 0});
    GameObject* fly = GameObject::Create("Fly");
    fly->SetTag("fly");
    fly->GetTransform().SetPosition({kBombAt.x, kBombAt.y - 100, 0});
    Fly* shot = fly->AddComponent<Fly>();
    auto* bomb = Launch<ArrowWithBomb>("Arrows/fireUpgraded", kBombAt, {0, 0, 0});
    Steps(1);
    bomb->ExplodeThatBastards();

    EXPECT_FALSE(near->isAlive);
    EXPECT_EQ(near->pigAnimBase.Get()->CurrentClip()->name, "ham");
    EXPECT_TRUE(far->isAlive);
    const std::string face = far->pigAnimBase.Get()->CurrentClip()->name;
    // The face is one of two, so either is accepted.
    EXPECT_TRUE(face == "shocked5" || face == "shocked6") << face;
    EXPECT_TRUE(away->isAlive);
    EXPECT_FALSE(shot->StillAlive()) << "the fly in the blast flies to the mouth";

    // A fifth of the blast's force, away from the bomb, over one step (with the pig's drag).
    const engine::Rigidbody* body = near->GetGameObject().GetComponent<engine::Rigidbody>();
    const float dt = engine::Time::kFixedStep;
    // The speed gained in one step is force / mass * step. The drag then divides it by 1 + drag *
    // step. The near pig is level with the bomb, so the push has no upward part.
    const float expected = 100000 / body->Mass() * dt / (1 + body->Drag() * dt);
    Steps(1);
    EXPECT_NEAR(body->Velocity().x, expected, expected * 0.01f);
    EXPECT_NEAR(body->Velocity().y, 0, 1e-3);
    // The pig at 300 units goes the other way and is at least 99 percent as fast as the one at
    // 200, so the push does not weaken with distance inside the reach.
    EXPECT_LT(far->GetGameObject().GetComponent<engine::Rigidbody>()->Velocity().x, -expected * 0.99f);
    EXPECT_EQ(away->GetGameObject().GetComponent<engine::Rigidbody>()->Velocity().x, 0) << "out of reach";
}

TEST_F(SpecialArrowsTest, AStuckBombIgnoresTapsAndStillGoesOffOnItsFuseWhichAPauseHolds) {
    {
        World::BuildScope scope;
        GameObject* platform = GameObject::Create("Platform");
        platform->SetTag("platform");
        platform->GetTransform().SetPosition({1100, 600, 0});
        // The box is 200 wide around x = 1100, so its near edge is at 1000. The bomb starts at 700
        // with 2500 units per second and needs at most about 0.12 seconds to get there.
        platform->AddComponent<engine::BoxCollider>()->SetSize({200, 40, 40});
    }
    // It floats 200 units above the middle of the platform: off the bomb's path, but within the
    // 400 units of the blast.
    engine::Handle<Balloon> balloon = MakeBalloon({1100, 800, 0}, 1);
    // A handle is needed because the bomb destroys itself later in the test. It then reads as
    // empty, where a plain pointer would dangle.
    engine::Handle<ArrowWithBomb> bomb = Launch<ArrowWithBomb>("Arrows/fireUpgraded", {700, 600, 1}, {2500, 0, 0});
    Steps(20);
    ASSERT_TRUE(bomb);
    ASSERT_FALSE(bomb->isActive) << "stuck in the platform";
    LiftFinger();
    Steps(2);
    ASSERT_TRUE(bomb) << "a stuck bomb is not tapped off";

    gm->SetState(GameState::PAUSED);
    engine::Time::SetTimeScale(0);
    // Many steps run while the scaled time stands still, so a fuse that counted steps instead of
    // game time would go off here.
    Steps(400);
    ASSERT_TRUE(bomb) << "the fuse does not burn during a pause";
    gm->SetState(GameState::PLAYING);
    engine::Time::SetTimeScale(1);

    // Copied before the loop, since the bomb that holds it is gone when the loop ends. The loop
    // gives up 0.1 seconds after this time, so a fuse that fails ends the test instead of hanging
    // it.
    const float fuseOut = bomb->explosionTime;
    while (bomb && engine::Time::TimeSinceLevelLoad() < fuseOut + 0.1f) Steps(1);
    EXPECT_FALSE(bomb);
    EXPECT_NEAR(engine::Time::TimeSinceLevelLoad(), fuseOut, 0.05f);
    Steps(1);
    EXPECT_EQ(Played("BOMB_EXPLOSION"), 1);
    EXPECT_FALSE(balloon) << "in reach of the blast";
}

TEST_F(SpecialArrowsTest, ABombsBalloonsOnTheWayAndInTheBlastAreOneCombo) {
    // This balloon lies on the line of flight. The two at x = 1100 are 150 units above and below
    // it and have a radius of 50, so the bomb passes between them without touching either.
    engine::Handle<Balloon> onTheWay = MakeBalloon({900, 600, 0}, 1);
    engine::Handle<Balloon> above = MakeBalloon({1100, 750, 0}, 1), below = MakeBalloon({1100, 450, 0}, 1);
    engine::Handle<ArrowWithBomb> bomb = Launch<ArrowWithBomb>("Arrows/fireUpgraded", {700, 600, 1}, {2500, 0, 0});
    while (bomb && bomb->GetTransform().Position().x < 1100) Steps(1);
    ASSERT_TRUE(bomb);
    EXPECT_FALSE(onTheWay);
    EXPECT_TRUE(bomb->isActive) << "power left after the first balloon";
    // One step passes inside LiftFinger, so the bomb has flown a little past x = 1100 when it goes
    // off. Both balloons are still well within reach.
    LiftFinger();
    Steps(2);
    EXPECT_FALSE(bomb);
    EXPECT_FALSE(above);
    EXPECT_FALSE(below);
    EXPECT_EQ(combos, (std::vector<int>{3}));
    // The multiplier rises by 0.1 with each burst: 50 * 1 = 50, 50 * 1.1 = 55 and 50 * 1.2 = 60.
    // The hit in flight and the blast therefore share one run.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"50", "55", "60"}));
}

// Which tap sets off which arrow: a lifted first finger for all three, a mouse press for the
// bomb and the metal arrow only, and nothing while the game is paused.
TEST_F(SpecialArrowsTest, TheTapThatCountsDependsOnTheArrow) {
    struct Case {
        const char* path;
        bool mouse;
        bool paused;
        bool tapped;
    };
    const Case cases[] = {{"Arrows/fireUpgraded", false, false, true},  {"Arrows/fireUpgraded", true, false, true},
                          {"Arrows/metalUpgraded", false, false, true}, {"Arrows/metalUpgraded", true, false, true},
                          {"Arrows/heavyUpgraded", false, false, true}, {"Arrows/heavyUpgraded", true, false, false},
                          {"Arrows/fireUpgraded", false, true, false},  {"Arrows/metalUpgraded", true, true, false},
                          {"Arrows/heavyUpgraded", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.mouse ? " mouse" : " touch") + (c.paused ? " paused" : ""));
        Fresh();
        // Launched slowly into an empty part of the sky, so that nothing but the tap can end the
        // arrow or change it within these few steps.
        engine::Handle<Arrow> arrow = Launch(c.path, {400, 900, 1}, {300, 0, 0});
        Steps(1);
        // The state is set before the input is queued, so the whole tap falls into the pause in
        // the paused cases.
        gm->SetState(c.paused ? GameState::PAUSED : GameState::PLAYING);
        if (c.mouse) {
            engine::Input::QueueMouseButton(0, true);
        } else {
            LiftFinger();
        }
        Steps(1);
        // A tapped bomb is destroyed, so the empty handle is the sign for it. The other two arrows
        // live on and carry a flag instead. For a bomb that is gone Get gives null, both casts
        // then fail, and this first value stands.
        bool tapped = !arrow;
        if (auto* metal = dynamic_cast<ArrowMetalUpgraded*>(arrow.Get())) tapped = metal->isTapped;
        if (auto* heavy = dynamic_cast<ArrowHeavyUpgraded*>(arrow.Get())) tapped = heavy->isTapped;
        EXPECT_EQ(tapped, c.tapped);
    }
}

TEST_F(SpecialArrowsTest, AMetalBurstIsTwelveShurikensScoredAsOneShot) {
    const Vector3 burstAt{900, 700, 1};
    // The balloons are 250 units from the burst at 90, 180 and 270 degrees, directions that three
    // of the twelve shurikens take exactly.
    engine::Handle<Balloon> up = MakeBalloon({900, 950, 0}, 1), left = MakeBalloon({650, 700, 0}, 1),
                            down = MakeBalloon({900, 450, 0}, 1);
    auto* metal = Launch<ArrowMetalUpgraded>("Arrows/metalUpgraded", burstAt, {3000, 0, 0});
    ASSERT_NE(metal, nullptr) << "the upgraded metal arrow bursts";
    Steps(1);
    // The step before has moved the arrow on by its own speed, so it is put back to make the
    // distances to the balloons exact.
    metal->GetTransform().SetPosition(burstAt);
    std::vector<float> draws;
    // Each shuriken uses two draws, first for its speed and then for its spin. The first one gets
    // 0 and 1, the last one 1 and 0, so both ends of each range are covered.
    for (int i = 0; i < 12; ++i) draws.insert(draws.end(), {i / 11.0f, 1 - i / 11.0f});
    engine::Random::Script(draws);
    const int shots = spawn->shootCounter;
    metal->SpawnChildren();

    const std::vector<GameObject*> shurikens = Named("shuriken(Clone)");
    ASSERT_EQ(shurikens.size(), 12u);
    EXPECT_EQ(metal->nrOfChildren, 12);
    for (std::size_t i = 0; i < shurikens.size(); ++i) {
        SCOPED_TRACE(i);
        const Arrow* s = shurikens[i]->GetComponent<Arrow>();
        EXPECT_EQ(s->type, ArrowTypes::shuriken);
        EXPECT_TRUE(s->reportToParent);
        const Vector3 v = shurikens[i]->GetComponent<engine::Rigidbody>()->Velocity();
        const float r = draws[2 * i], spin = draws[2 * i + 1];
        const float angle = std::atan2(v.y, v.x) * engine::Mathf::Rad2Deg;
        // atan2 gives values from -180 to 180. Adding 360 before fmod turns the -90 of the tenth
        // shuriken into the expected 270.
        EXPECT_NEAR(std::fmod(angle + 360, 360), 30.0f * static_cast<float>(i), 1e-3);
        // The first draw takes up to 500 off the arrow's speed: nothing for shuriken 0, the full
        // 500 for shuriken 11. The second is multiplied by 1000 for the spin.
        EXPECT_NEAR(v.Magnitude(), s->ArrowSpeed - r * 500, 1e-2);
        EXPECT_NEAR(shurikens[i]->GetComponent<engine::Rigidbody>()->AngularVelocity().z, spin * 1000, 1e-2);
        EXPECT_EQ(shurikens[i]->GetTransform().Position(), burstAt);
    }

    // The metal arrow stays in the world until its twelve children have reported, so its
    // disappearance marks the end of the shot. The limit keeps a missing report from looping for
    // ever.
    for (int i = 0; i < 150 && !Named("metalUpgraded(Clone)").empty(); ++i) Steps(1);
    EXPECT_FALSE(up);
    EXPECT_FALSE(left);
    EXPECT_FALSE(down);
    EXPECT_TRUE(Named("metalUpgraded(Clone)").empty()) << "the parked arrow goes once all have reported";
    EXPECT_EQ(combos, (std::vector<int>{3})) << "one combo for the whole burst";
    EXPECT_EQ(spawn->shootCounter, shots + 1) << "one accuracy entry";
    EXPECT_EQ(Played("BALLEXPL_SMALL"), 3);
}

TEST_F(SpecialArrowsTest, AHeavyArrowDropsOneLoadThatFallsAndHitsOnItsOwn) {
    engine::Physics::SetGravity({0, -981, 0});
    engine::Handle<Balloon> below = MakeBalloon({500, 500, 0}, 1);
    // Starts 20 units to the left of the balloon, because the arrow moves to the right during the
    // steps before the tap. The load is then released almost straight above the balloon.
    auto* heavy = Launch<ArrowHeavyUpgraded>("Arrows/heavyUpgraded", {480, 900, 1}, {400, 0, 0});
    ASSERT_NE(heavy, nullptr) << "the upgraded heavy arrow drops a load";
    Steps(1);
    engine::LogCapture log;
    LiftFinger();
    Steps(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ARROW TAPPED"));
    std::vector<GameObject*> loads = Named("heavyDrop(Clone)");
    ASSERT_EQ(loads.size(), 1u);
    const Vector3 at = loads[0]->GetTransform().Position();
    EXPECT_NEAR(at.x, heavy->GetTransform().Position().x, 10);
    EXPECT_EQ(at.z, ArrowHeavyUpgraded::kDropZ);
    const Arrow* load = loads[0]->GetComponent<Arrow>();
    EXPECT_FALSE(load->reportToParent) << "a shot of its own";
    // Unlike the shurikens, the load is not counted as a child, so the arrow does not wait for it
    // and the two are scored apart.
    EXPECT_EQ(heavy->nrOfChildren, 0);

    LiftFinger();
    Steps(1);
    EXPECT_EQ(Named("heavyDrop(Clone)").size(), 1u) << "one load a shot";
    // Read after the drop, so the difference at the end covers the load's fall.
    const int shots = spawn->shootCounter;
    for (int i = 0; i < 80 && below; ++i) Steps(1);
    EXPECT_FALSE(below) << "the load fell on it";
    EXPECT_TRUE(heavy->isActive) << "the arrow flies on";
    // The hit of the load must not slow the arrow, which keeps the exact speed it was launched
    // with.
    EXPECT_EQ(heavy->GetGameObject().GetComponent<engine::Rigidbody>()->Velocity().x, 400);
    EXPECT_EQ(shotKinds, (std::vector<int>{static_cast<int>(ArrowTypes::heavy)}));
    for (int i = 0; i < 100 && !Named("heavyDrop(Clone)").empty(); ++i) Steps(1);
    EXPECT_EQ(spawn->shootCounter, shots + 1) << "the load's own entry when it leaves the view";
}

// The load of a heavy arrow tapped while it is still over the gun, or dropped from above onto
// it, falls through the gun's touch area: it never sticks there, hangs or scores on it.
TEST_F(SpecialArrowsTest, AHeavyLoadFallsThroughTheGunsTouchArea) {
    struct Case {
        const char* name;
        Vector3 from, velocity;
        int stepsBeforeTap;
    };
    // The first two start on the gun itself, with the load released at once or a few steps higher
    // up. The third starts to the right of the gun and well above it, drifting left, so the load
    // comes down from outside the touch area.
    const Case cases[] = {
        {"tapped at once", {1024, 150, 1}, {-100, 600, 0}, 0},
        {"tapped a few frames after the shot", {1024, 150, 1}, {-100, 600, 0}, 3},
        {"dropped from above the gun", {1100, 700, 1}, {-50, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Fresh has switched gravity off through SetUp, so it has to be set again after it in each
        // case.
        engine::Physics::SetGravity({0, -981, 0});
        ASSERT_NE(CreateGun(nullptr), nullptr);
        Steps(1);
        auto* heavy = Launch<ArrowHeavyUpgraded>("Arrows/heavyUpgraded", c.from, c.velocity);
        ASSERT_NE(heavy, nullptr);
        Steps(c.stepsBeforeTap);
        LiftFinger();
        Steps(1);
        std::vector<GameObject*> loads = Named("heavyDrop(Clone)");
        ASSERT_EQ(loads.size(), 1u);
        // The load is expected to be destroyed during the loop, so it is held by a handle that
        // turns empty, not by the pointer from the list.
        const engine::Handle<GameObject> load = loads[0];
        float lowest = load->GetTransform().Position().y;
        for (int i = 0; i < 150 && load; ++i) {
            Steps(1);
            if (!load) break;
            // A fixed joint on the load means it has stuck to something. It would then hang there
            // until the steps ran out, so the loop stops and reports the step at which it
            // happened.
            if (load->GetComponent<engine::FixedJoint>()) {
                ADD_FAILURE() << "welded at step " << i;
                break;
            }
            // Kept for the failure message, where it shows how far down the load came before it
            // stopped.
            lowest = std::min(lowest, load->GetTransform().Position().y);
        }
        EXPECT_FALSE(load) << "it fell out of the view; lowest at " << lowest;
        EXPECT_EQ(gm->GetDailyScore(), 0) << "the gun is nothing to score on";
    }
}

}  // namespace
}  // namespace hamfall
