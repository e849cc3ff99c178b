// The arrow's hit rules against real balloons, pigs and shields: bursting and passing through,
// scores and the multiplier, the spent arrow, welding, fire, fireballs, obstacles, combos of a
// whole shot, accuracy reports and the parked parent of a multi fan.
#include "combat/Arrow.h"
#include "combat/Balloon.h"
#include "combat/GunTemplates.h"
#include "combat/Pig.h"
#include "combat/Shield.h"
#include "engine/BoxCollider.h"
#include "engine/Collider.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/ParticlePool.h"
#include "engine/Physics.h"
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
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::World;

// The suite builds a live world, fires template arrows at hand-placed targets, advances it by
// fixed steps and reads back what the hits left behind. SetUp subscribes to the arrow's reports,
// which collect in the fixture's vectors, while score and accuracy are read from the game manager
// and the day script. Targets that may vanish are held by handles, which test false once their
// object is gone. A second fixture at the end swaps the content root to see how arrow values are
// loaded. The ids below are the effects whose plays the tests can count.
const std::vector<std::string> kEffects = {
    "BALLEXPL_SMALL", "BALLEXPL_BIG_NORM_MULTI", "BALLEXPL_HEAVYMETAL", "BALLEXPL_BOSS", "GAS_LEAK", "BLOOD_FOUNTAIN"};

// A playing day with a game manager, a day script, effects that can be counted and the real
// arrow templates; targets are placed along y = 500 and arrows fly in from the left.
class ArrowTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-arrow");
        ASSERT_TRUE(store->Opened());
        engine::ParticlePool::Reset();
        // The three report lists are emptied here because SetUp does not only run once per object:
        // the pig test calls TearDown and SetUp again for each of its cases and expects exactly
        // one report per case.
        combos.clear();
        shotKinds.clear();
        pigShots.clear();
        // With no gravity an arrow keeps the height it was shot at, so a target is hit or missed
        // purely by its y. TearDown puts the pull of -981 back, since the setting is global and
        // would otherwise reach later tests.
        engine::Physics::SetGravity({0, 0, 0});
        gm = GameManager::Create();
        gm->SetState(GameState::PLAYING);
        // Plain days at speed 1: balloons put at the lift's balance hold still.
        spawn = testing::CreateIdleSpawner();
        testing::CreateProbedEffects("ArrowTest/FX", kEffects);
        // Shoot loads arrows by path, so the templates have to be registered before a test body
        // runs.
        RegisterGunTemplates();
        heard.push_back(Arrow::ComboShot().Listen([this](int balloons) { combos.push_back(balloons); }));
        heard.push_back(Arrow::BalloonShot().Listen([this](int kind) { shotKinds.push_back(kind); }));
        heard.push_back(Arrow::PigShot().Listen([this] { pigShots.push_back("pig"); }));
        heard.push_back(Arrow::FallingPigShot().Listen([this] { pigShots.push_back("falling"); }));
    }
    // The world is taken down while the listeners and the store still exist; only then are the
    // subscriptions dropped and the store released. Subscriptions must go before the next SetUp
    // adds its own, or a repeated setup would leave two sets in the list.
    void TearDown() override {
        WorldTest::TearDown();
        engine::Physics::SetGravity({0, -981, 0});
        engine::ParticlePool::Reset();
        heard.clear();
        store.reset();
    }

    // Makes a balloon of radius 50 that hangs still: gravity is off and its speed is the balance
    // value. The name carries only the whole part of x, so two balloons at the same x share a
    // name. HP, speed and the boss flag are assigned while the build scope is still open.
    Balloon* MakeBalloon(float x, int hp, float y = 500, bool boss = false) {
        World::BuildScope scope;
        GameObject* o = GameObject::Create("Balloon" + std::to_string(static_cast<int>(x)));
        o->SetTag("balloon");
        o->GetTransform().SetPosition({x, y, 0});
        auto* body = o->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        auto* sphere = o->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(50);
        sphere->SetTrigger(true);
        auto* b = o->AddComponent<Balloon>();
        b->HP = hp;
        b->speed = Balloon::kSpeedOffset;
        b->isBoss = boss;
        return b;
    }
    // Takes the fall speed as a positive number and turns it into a downward velocity: 900 becomes
    // (0, -900, 0). The velocity is set after the build scope has closed, unlike the other
    // settings.
    Pig* MakePig(float x, float fallSpeed) {
        GameObject* o;
        {
            World::BuildScope scope;
            o = GameObject::Create("Pig");
            o->SetTag("pig");
            o->GetTransform().SetPosition({x, 500, 0});
            auto* body = o->AddComponent<engine::Rigidbody>();
            body->SetUseGravity(false);
            o->AddComponent<engine::BoxCollider>()->SetSize({120, 120, 40});
            o->AddComponent<Pig>()->isBoss = true;  // carries no treasure
        }
        o->GetComponent<engine::Rigidbody>()->SetVelocity({0, -fallSpeed, 0});
        return o->GetComponent<Pig>();
    }
    // An arrow of `path` at (x, y, 1) flying right at its speed.
    Arrow* Shoot(const std::string& path, float x = 400, float y = 500, int hp = 0) {
        // The template is turned 180 degrees about z to point right. An `hp` of 0 keeps the power
        // the template came with; a positive one replaces it, which lets a test choose how many
        // balloons the arrow can pass.
        GameObject* o = engine::Instantiate(engine::Resources::Load(path), {x, y, 1}, {0, 0, 180});
        Arrow* a = o->GetComponent<Arrow>();
        if (hp > 0) a->HP = hp;
        o->GetComponent<engine::Rigidbody>()->SetVelocity({a->ArrowSpeed, 0, 0});
        return a;
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(engine::Time::kFixedStep);
    }
    // Collects the texts of the score labels still alive, in the order the world lists its
    // objects. Labels already destroyed are left out, so a test has to read them soon after the
    // hits.
    static std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (const auto& o : World::Get().Objects())
            if (o->Name() == "FloatingScore(Clone)" && !o->IsDestroyed())
                out.push_back(o->GetComponent<engine::TextLabel>()->Text());
        return out;
    }
    static int Played(const std::string& id) { return testing::EffectProbe::Plays()[id]; }

    std::unique_ptr<testing::TempStore> store;
    GameManager* gm = nullptr;
    Spawn* spawn = nullptr;
    std::vector<int> combos, shotKinds;
    std::vector<std::string> pigShots;
    // Declared last so that it is destroyed first: the listeners capture `this` and write into the
    // vectors above, which must outlive them.
    std::vector<engine::Subscription> heard;
};

// Follows one arrow with 3 power: each one-point balloon costs it 1, so it meets the third with 1
// left. That balloon has 2 points, loses one and survives, and the arrow is welded to it instead
// of flying on.
TEST_F(ArrowTest, AHeavyArrowBurstsTwoSmallBalloonsAndWeldsIntoTheThird) {
    engine::Handle<Balloon> first = MakeBalloon(700, 1), second = MakeBalloon(900, 1);
    Balloon* third = MakeBalloon(1100, 2);
    // The counter is read before the shot because it also names the accuracy slot that the shot
    // will fill.
    const int shots = spawn->shootCounter;
    Arrow* arrow = Shoot("Arrows/heavy", 400, 500, 3);
    Steps(30);
    EXPECT_FALSE(first) << "burst";
    EXPECT_FALSE(second) << "burst";
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->HP, 1);
    EXPECT_EQ(arrow->HP, 1);
    EXPECT_FALSE(arrow->isActive);
    const auto joints = third->GetGameObject().GetComponents<engine::FixedJoint>();
    ASSERT_EQ(joints.size(), 1u);
    EXPECT_EQ(joints[0]->ConnectedBody(), arrow->GetGameObject().GetComponent<engine::Rigidbody>());
    EXPECT_TRUE(arrow->GetGameObject().GetComponent<engine::Rigidbody>()->UseGravity());
    EXPECT_FALSE(arrow->GetGameObject().GetComponent<engine::Collider>()->Enabled()) << "a stuck arrow hits nothing";
    // A hit scores 50 for each point the balloon had before it, times the multiplier, which then
    // grows by 0.1. That gives 50 x 1.0 = 50, 50 x 1.1 = 55 and 100 x 1.2 = 120, together 225, and
    // leaves the multiplier at 1.3.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"50", "55", "120"}));
    EXPECT_EQ(gm->GetDailyScore(), 225);
    EXPECT_NEAR(gm->GetScoreMultiplier(), 1.3f, 1e-5);
    // The combo counts burst balloons only, so the welded third is not in it. The same holds for
    // the shot kinds below: two entries for three hits.
    EXPECT_EQ(combos, (std::vector<int>{2}));
    EXPECT_EQ(shotKinds, (std::vector<int>{4, 4}));
    EXPECT_EQ(spawn->shootCounter, shots + 1) << "one accuracy entry for the shot";
    // Accuracy is a ring of ten entries, written at the old counter modulo 10. With a counter of
    // 12 the shot fills slot 2 and the counter moves on to 13; 1 stands for a hit and 0 for a
    // miss.
    EXPECT_EQ(spawn->accuracy[static_cast<std::size_t>(shots % 10)], 1);
    EXPECT_EQ(Played("BALLEXPL_SMALL"), 2);
    EXPECT_EQ(Played("GAS_LEAK"), 1);
}

TEST_F(ArrowTest, AnArrowWithNoPowerLeftIsSpentOnItsBalloon) {
    engine::Handle<Balloon> balloon = MakeBalloon(800, 1);
    engine::Handle<Arrow> arrow = Shoot("Arrows/normal");
    const int shots = spawn->shootCounter;
    Steps(20);
    EXPECT_FALSE(balloon);
    EXPECT_FALSE(arrow) << "spent at once";
    EXPECT_EQ(gm->GetDailyScore(), 50);
    EXPECT_TRUE(combos.empty()) << "one balloon is no combo";
    EXPECT_EQ(spawn->shootCounter, shots + 1);
}

// Nine balloons stand 120 apart from x = 600 to 1560, and 20 power is enough to pass them all. The
// one report says 8, not 9, and no smaller combo is reported on the way.
TEST_F(ArrowTest, EightBalloonsOrMoreReportTheOctupleComboOnly) {
    for (int i = 0; i < 9; ++i) MakeBalloon(600 + i * 120.0f, 1);
    Shoot("Arrows/heavy", 400, 500, 20);
    Steps(60);
    EXPECT_EQ(combos, (std::vector<int>{8}));
}

// The arrow starts at x = 1900 with nothing ahead of it and soon leaves the view. The multiplier
// and the run are raised first, so that the fall back to 1 can be seen.
TEST_F(ArrowTest, AMissEndsTheRunAndCountsAsAMiss) {
    gm->EditProgress().SetScoreMultiplier(1.5f);
    gm->EditProgress().SetBalloonsInARow(5);
    const int shots = spawn->shootCounter;
    engine::Handle<Arrow> arrow = Shoot("Arrows/normal", 1900);
    Steps(10);
    EXPECT_FALSE(arrow);
    EXPECT_EQ(gm->GetScoreMultiplier(), 1);
    EXPECT_EQ(spawn->shootCounter, shots + 1);
    EXPECT_EQ(spawn->accuracy[static_cast<std::size_t>(shots % 10)], 0);
}

// The hit itself takes one point (3 to 2) and sets the balloon burning; two ticks of one point
// each then finish it. Meanwhile the arrow stays alive with its callback pending, because it has
// to score the burst.
TEST_F(ArrowTest, AFireArrowBurnsItsBalloonDownAndScoresItAgain) {
    Balloon* balloon = MakeBalloon(800, 3);
    engine::Handle<Balloon> handle = balloon;
    engine::Handle<Arrow> arrow = Shoot("Arrows/fire");
    Steps(15);
    // The handle is checked before each read through the raw pointer, which would dangle if the
    // balloon had burst too early.
    ASSERT_TRUE(handle);
    EXPECT_EQ(balloon->HP, 2);
    EXPECT_EQ(balloon->autoDamage, 1);
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(arrow->isCallbacActive);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"150"}));
    Steps(50);  // one tick
    ASSERT_TRUE(handle);
    EXPECT_EQ(balloon->HP, 1);
    EXPECT_TRUE(arrow);
    Steps(50);  // the second tick bursts it
    EXPECT_FALSE(handle);
    EXPECT_FALSE(arrow) << "the callback ends the arrow";
    // Both scores use the three points the balloon had at the hit: 3 x 50 x 1.0 = 150 at once,
    // then 3 x 50 x 1.1 = 165 when it bursts.
    EXPECT_EQ(gm->GetDailyScore(), 150 + 165) << "the same hit again at the raised multiplier";
    // The kind is reported once although the balloon scored twice, as only the burst counts as a
    // balloon shot.
    EXPECT_EQ(shotKinds, (std::vector<int>{2}));
}

// The balloon is destroyed directly while the arrow still waits for the burn to finish, so the
// wait has to end by some way other than the burst it was counting on.
TEST_F(ArrowTest, AFireArrowWhoseBalloonAnotherArrowBurstStopsWaiting) {
    Balloon* balloon = MakeBalloon(800, 3);
    engine::Handle<Arrow> fire = Shoot("Arrows/fire");
    Steps(15);
    ASSERT_TRUE(fire && fire->isCallbacActive);
    balloon->DestroyBalloon();
    Steps(200);
    EXPECT_FALSE(fire) << "it falls out of the view and goes, instead of waiting for ever";
}

TEST_F(ArrowTest, PigsScoreByHowFastTheyFall) {
    struct Case {
        float fall;
        int score;
        const char* report;
    };
    // The two upper speeds fix the limit: 900 counts as falling and 800 does not yet. Falling pigs
    // pay 50, others 10.
    const Case cases[] = {{900, 50, "falling"}, {0, 10, "pig"}, {800, 10, "pig"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fall);
        // Each case needs a fresh score, world and report list, so the fixture is cycled by hand.
        // The calls stay paired with the framework's own: its SetUp is closed by the first
        // TearDown here, and its TearDown closes the last SetUp.
        TearDown();
        SetUp();
        Pig* pig = MakePig(800, c.fall);
        engine::Handle<Arrow> arrow = Shoot("Arrows/normal", 600);
        Steps(6);
        EXPECT_EQ(gm->GetDailyScore(), c.score);
        EXPECT_EQ(pigShots, (std::vector<std::string>{c.report}));
        EXPECT_EQ(pig->hitCounter, 1);
        ASSERT_TRUE(arrow);
        EXPECT_FALSE(arrow->isActive) << "welded into the pig";
        EXPECT_EQ(pig->GetGameObject().GetComponents<engine::FixedJoint>().size(), 1u);
    }
}

TEST_F(ArrowTest, AFireArrowTurnsAPigIntoHamAndBloodFollowsTheOption) {
    Pig* pig = MakePig(800, 0);
    Arrow* fire = Shoot("Arrows/fire", 600);
    Steps(6);
    EXPECT_FALSE(pig->isAlive);
    EXPECT_EQ(fire->goodHits, 1);

    gm->SetViolence(1);
    Pig* second = MakePig(800, 0);
    // Moved up to y = 900, out of line with the first pig, which is still at 800, 500 and could
    // take the second arrow.
    second->GetTransform().SetPosition({800, 900, 0});
    Shoot("Arrows/normal", 600, 900);
    Steps(6);
    EXPECT_TRUE(second->isAlive);
    // The count covers both hits, so exactly one of the two made blood.
    EXPECT_EQ(Played("BLOOD_FOUNTAIN"), 1);
}

// Ordinary arrows are turned into fireballs by changing their type before the first step. Each
// target has 2 points, worth 2 x 200 = 400, so the pair gives 800; a multiplier growing between
// the hits would show as more.
TEST_F(ArrowTest, FireballsBurstBalloonsForTwoHundredAHitPoint) {
    Balloon* big = MakeBalloon(800, 2);
    engine::Handle<Balloon> bigHandle = big;
    Balloon* boss = MakeBalloon(800, 2, 900, true);
    engine::Handle<Balloon> bossHandle = boss;
    const int shots = spawn->shootCounter;
    Arrow* a = Shoot("Arrows/normal", 600);
    a->type = ArrowTypes::fireball;
    Arrow* b = Shoot("Arrows/normal", 600, 900);
    b->type = ArrowTypes::fireball;
    Steps(10);
    EXPECT_FALSE(bigHandle);
    EXPECT_FALSE(bossHandle);
    EXPECT_EQ(gm->GetDailyScore(), 800);
    EXPECT_EQ(Played("BALLEXPL_BIG_NORM_MULTI"), 0) << "no burst effect of a fireball on a big balloon";
    EXPECT_EQ(Played("BALLEXPL_BOSS"), 1);
    EXPECT_EQ(spawn->shootCounter, shots) << "the dragon's shots are not the player's accuracy";
}

// Unlike the platform, the rock has no rigidbody, and the test looks for no joint: the arrow only
// stops being active and moves to the obstacle depth.
TEST_F(ArrowTest, AnObstacleScoresNothingAndTakesTheArrowBehindIt) {
    GameObject* rock = GameObject::Create("Rock");
    rock->SetTag("obstacle");
    rock->GetTransform().SetPosition({800, 500, 0});
    rock->AddComponent<engine::BoxCollider>()->SetSize({100, 300, 40});
    Arrow* arrow = Shoot("Arrows/normal", 600);
    Steps(6);
    EXPECT_EQ(gm->GetDailyScore(), 0);
    EXPECT_TRUE(Labels().empty());
    EXPECT_FALSE(arrow->isActive);
    EXPECT_EQ(arrow->GetTransform().Position().z, Arrow::kObstacleZ);
}

TEST_F(ArrowTest, APlatformScoresFiveAPowerPointAndHoldsTheArrow) {
    GameObject* platform = GameObject::Create("Platform");
    platform->SetTag("platform");
    platform->GetTransform().SetPosition({800, 500, 0});
    platform->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    platform->AddComponent<engine::BoxCollider>()->SetSize({100, 40, 40});
    Arrow* arrow = Shoot("Arrows/metal", 600);
    Steps(6);
    // Compared with the arrow's own power rather than a fixed number, so a change of the designer
    // value does not break the test; a metal arrow of 2 power would give 10.
    EXPECT_EQ(gm->GetDailyScore(), arrow->HP * 5);
    EXPECT_EQ(platform->GetComponents<engine::FixedJoint>().size(), 1u);
}

// The balloons stand at growing x, one per lane, so the parent hits first and its children later.
// The parent must outlive its own hit to gather their results: it is parked out of play, and the
// shot enters the accuracy only when the last child has reported.
TEST_F(ArrowTest, AMultiFanIsScoredAsOneShotByItsParkedParent) {
    MakeBalloon(800, 1, 400);
    MakeBalloon(1000, 1, 500);
    MakeBalloon(1200, 1, 600);
    Arrow* parent = Shoot("Arrows/multi", 600, 400);
    Arrow* left = Shoot("Arrows/multi", 600, 500);
    Arrow* right = Shoot("Arrows/multi", 600, 600);
    left->SetParent(*parent);
    right->SetParent(*parent);
    engine::Handle<Arrow> handle = parent;
    const int shots = spawn->shootCounter;
    Steps(7);
    ASSERT_TRUE(handle);
    EXPECT_EQ(parent->GetTransform().Position().z, Arrow::kParkedZ) << "its children still fly";
    EXPECT_FALSE(parent->isActive);
    EXPECT_EQ(spawn->shootCounter, shots);
    Steps(60);
    EXPECT_FALSE(handle) << "gone once out of the view with every child reported";
    EXPECT_EQ(combos, (std::vector<int>{3}));
    EXPECT_EQ(spawn->shootCounter, shots + 1);
    // The three arrows share one multiplier, so the later hits are worth 50 x 1.1 and 50 x 1.2.
    EXPECT_EQ(gm->GetDailyScore(), 50 + 55 + 60);
}

// The parent flies at y = 900, where there is nothing to hit, so both balloons in the combo come
// from the child. The child has 3 power, bursts two one-point balloons and sticks in the third,
// which has 3 points.
TEST_F(ArrowTest, AFanChildThatWeldsHandsItsBalloonsToTheParentWithoutAComboOfItsOwn) {
    MakeBalloon(800, 1, 400);
    MakeBalloon(1000, 1, 400);
    MakeBalloon(1200, 3, 400);
    Arrow* parent = Shoot("Arrows/multi", 300, 900);
    Arrow* child = Shoot("Arrows/multi", 600, 400, 3);
    child->SetParent(*parent);
    Steps(60);
    EXPECT_FALSE(child->isActive);
    EXPECT_EQ(combos, (std::vector<int>{2})) << "reported once, for the whole shot";
}

// Here the parent ends in a weld instead of being parked, yet the report still has to wait for the
// children. The combo of 2 is theirs alone, since the balloon that holds the parent did not burst.
TEST_F(ArrowTest, AFanWhoseParentWeldsFirstIsStillReportedOnceForTheWholeShot) {
    MakeBalloon(800, 3, 400);  // the parent sticks in this one
    MakeBalloon(1000, 1, 500);
    MakeBalloon(1200, 1, 600);
    Arrow* parent = Shoot("Arrows/multi", 600, 400);
    Arrow* left = Shoot("Arrows/multi", 600, 500);
    Arrow* right = Shoot("Arrows/multi", 600, 600);
    left->SetParent(*parent);
    right->SetParent(*parent);
    const int shots = spawn->shootCounter;
    Steps(5);
    ASSERT_FALSE(parent->isActive);
    EXPECT_EQ(spawn->shootCounter, shots) << "it waits for its fan";
    Steps(40);
    EXPECT_EQ(combos, (std::vector<int>{2}));
    EXPECT_EQ(spawn->shootCounter, shots + 1);
    EXPECT_EQ(spawn->accuracy[static_cast<std::size_t>(shots % 10)], 1);
    Steps(200);  // the balloon holding the parent floats on; nothing more is reported
    EXPECT_EQ(combos.size(), 1u);
    EXPECT_EQ(spawn->shootCounter, shots + 1);
}

// Each normal arrow takes one point of the shield's 2. The first leaves 1 and stays welded to the
// board; the second brings it to 0, and the board goes together with its shield.
TEST_F(ArrowTest, AShieldTakesPowerUntilItBreaks) {
    GameObject* board;
    {
        World::BuildScope scope;
        board = GameObject::Create("Shield");
        board->SetTag("shield");
        board->GetTransform().SetPosition({800, 500, 0});
        board->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        board->AddComponent<engine::BoxCollider>()->SetSize({40, 300, 40});
        board->AddComponent<Shield>()->HP = 2;
    }
    // The shield goes with its board when it breaks: held by handles, read again after frames.
    engine::Handle<GameObject> boardHandle = board;
    engine::Handle<Shield> shield = board->GetComponent<Shield>();
    const int shots = spawn->shootCounter;
    engine::Handle<Arrow> first = Shoot("Arrows/normal", 600);
    Steps(6);
    ASSERT_TRUE(shield && first);
    EXPECT_EQ(shield->HP, 1);
    EXPECT_FALSE(first->isActive);
    EXPECT_EQ(boardHandle->GetComponents<engine::FixedJoint>().size(), 1u);
    EXPECT_EQ(spawn->shootCounter, shots) << "a stuck arrow reports nothing yet";
    // At y = 450 the second arrow still meets the board, which reaches from 350 to 650, but not at
    // the spot where the first one sticks.
    engine::Handle<Arrow> second = Shoot("Arrows/normal", 600, 450);
    Steps(6);
    EXPECT_FALSE(shield) << "broken: the second shot took its last power";
    EXPECT_FALSE(boardHandle);
    EXPECT_FALSE(second) << "spent on the break";
}

}  // namespace
}  // namespace hamfall

#include "engine/GamePaths.h"
#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace hamfall {
namespace {

// The arrows' designer values: the game's own file reads cleanly, and a bad value is logged
// with where it is while the default stays.
class ArrowContentTest : public testing::WorldTest {
protected:
    // The order matters: registering reads the content under the current root, so the root is
    // restored first. The folder is removed only when one was made; tests that never call
    // UseContent leave `dir` empty.
    void TearDown() override {
        engine::GamePaths::SetRoot(savedRoot);
        RegisterGunTemplates();  // the game's values again for the tests that follow
        if (!dir.empty()) std::filesystem::remove_all(dir);
        WorldTest::TearDown();
    }
    // Writes `text` as the arrow content of a new temporary root and switches to it. Nothing is
    // loaded yet: the test has to call RegisterGunTemplates afterwards.
    void UseContent(const std::string& text) {
        std::string pattern = (std::filesystem::temp_directory_path() / "hamfall-arrows-XXXXXX").string();
        // mkdtemp replaces the six X in the string itself, so `pattern` holds the real folder name
        // afterwards. `dir` is set only once that has worked.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::filesystem::create_directories(dir + "/content");
        // The stream is a temporary and closes at the end of this statement, so the text is
        // written out before anything reads the file.
        std::ofstream(dir + "/content/arrows.json") << text;
        engine::GamePaths::SetRoot(dir);
    }
    static Arrow* Built(const char* path) {
        return engine::Instantiate(engine::Resources::Load(path))->GetComponent<Arrow>();
    }
    // Taken when the fixture is constructed, before a test can change the root.
    std::string savedRoot = engine::GamePaths::Root();
    std::string dir;
};

TEST_F(ArrowContentTest, TheGameFileReadsCleanly) {
    engine::LogCapture log;
    RegisterGunTemplates();
    // Other log lines are allowed; only those that carry the content reader's prefix fail the
    // test.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("Arrow content"), std::string::npos) << line.text;
    const Arrow* heavy = Built("Arrows/heavy");
    EXPECT_EQ(heavy->type, ArrowTypes::heavy);
    EXPECT_EQ(heavy->HP, 3);
    EXPECT_EQ(heavy->clipId, "ARROW_HEAVY");
    EXPECT_EQ(Built("Arrows/fireUpgraded")->type, ArrowTypes::fire);
    EXPECT_NE(heavy->scoreLabel, nullptr);
}

// Covers faults at two levels. In `normal` only the bad fields fall back, HP to 1 and ArrowSpeed
// to 2600, while clipId is taken; `metal` is an array instead of an object, so the whole entry
// falls back and keeps 2 power.
TEST_F(ArrowContentTest, BadValuesAreLoggedAndTheDefaultsKept) {
    UseContent(R"({"gun": {"reloadRate": -1},
                   "arrows": {"normal": {"HP": "lots", "ArrowSpeed": 50000, "clipId": "ZING"},
                              "metal": [1, 2]}})");
    // The capture has to exist before the templates are registered, since the warnings are logged
    // during that call.
    engine::LogCapture log;
    RegisterGunTemplates();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Arrow content arrows.json: arrows.normal.HP: not a whole number from 1 to 100; the "
                             "default is kept"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Arrow content arrows.json: arrows.metal: not an object; the "
                             "default is kept"));
    const Arrow* normal = Built("Arrows/normal");
    EXPECT_EQ(normal->HP, 1);
    EXPECT_EQ(normal->ArrowSpeed, 2600) << "beyond what the physics can move";
    EXPECT_EQ(normal->clipId, "ZING") << "good values of the same entry are taken";
    EXPECT_EQ(Built("Arrows/metal")->HP, 2);
}

TEST_F(ArrowContentTest, AnUnreadableFileLeavesTheBuiltInArrows) {
    UseContent("not json");
    engine::LogCapture log;
    RegisterGunTemplates();
    // The exact count also shows that a file that cannot be parsed is reported once as a whole,
    // not again for each arrow.
    EXPECT_EQ(log.Lines().size(), 2u) << "where the syntax breaks, then the fallback";
    EXPECT_EQ(Built("Arrows/multi")->type, ArrowTypes::multi);
    EXPECT_EQ(Built("Arrows/heavy")->HP, 3);
    EXPECT_EQ(Built("Arrows/heavyUpgraded")->HP, 4);
}

}  // namespace
}  // namespace hamfall
