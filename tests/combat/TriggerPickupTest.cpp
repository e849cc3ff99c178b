// The edges of the play area and what crosses them: the top and bottom triggers, treasures,
// the pickups from their set-up to their delivery, and the skull.
#include "combat/Addon.h"
#include "combat/Addons.h"
#include "combat/Balloon.h"
#include "combat/BalloonTemplates.h"
#include "combat/BaseComplex.h"
#include "combat/BottomTrigger.h"
#include "combat/PickupTemplates.h"
#include "combat/Pig.h"
#include "combat/Skull.h"
#include "combat/TopTrigger.h"
#include "combat/Treasure.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Installed.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/ISpawnedUnits.h"
#include "game/Spawn.h"
#include "progress/LostTreasureDisplay.h"
#include "ui/Radio.h"
#include "ui/RadioGroup.h"
#include "util/Tween.h"
#include "util/View.h"

#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::World;

// The one step length used by RunFor and by the hand-written loops, so a limit of 300 steps there
// means five seconds.
constexpr double kFrame = 1.0 / 60;

void RunFor(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) World::Get().Step(kFrame);
}

// A plain day whose pickups are multi arrows in 3 / 6 / 9 and whose magic pickups are `magic`.
DayPrefs PickupDay(std::vector<MagicAddon> magic = {}) {
    DayPrefs d;
    d.unitRangeStart = d.unitRangeEnd = 0;
    d.defUnitFrequency = 4;
    // The list holds a single kind, so an arrow pickup comes out as multi whatever random number
    // draws the kind. Tests that script two numbers care about the value of the first, which picks
    // the tier.
    d.addonDistribution = {ArrowTypes::multi};
    d.addonAmounts = {3, 6, 9};
    d.magicAddons = std::move(magic);
    d.magicAddonRate = 10;
    return d;
}

// A store, a game manager and a spawner whose play state the test sets; the game state stays
// out of PLAYING, so the day script itself sends nothing.
class EdgeTest : public testing::WorldTest {
protected:
    // The store comes first and goes last: it is opened before the game manager is made and
    // released in TearDown after the world has been taken down, so it outlasts the objects built
    // here.
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-edges");
        ASSERT_TRUE(store->Opened());
        gm = GameManager::Create();
        MakeSpawn(PickupDay());
    }
    void TearDown() override {
        WorldTest::TearDown();
        // Random numbers queued with Random::Script belong to no world, so they are dropped here;
        // a number left unused would otherwise shift the draws of the next test.
        engine::Random::Reset();
        store.reset();
    }
    // Replaces the spawner, flushing the old one out before the new one is made so that two never
    // exist together. The play state is a field of the spawner, so SetPlay must come after this
    // call or the setting is lost. The same day fills all 40 entries, which lets a test change the
    // day count without changing what the day hands out.
    void MakeSpawn(const DayPrefs& day) {
        if (spawner) engine::Destroy(&spawner->GetGameObject());
        World::Get().FlushDestroyed();
        World::BuildScope scope;
        spawner = GameObject::Create("Spawner")->AddComponent<Spawn>();
        spawner->DayDefaults = std::vector<DayPrefs>(40, day);
    }
    void SetPlay(PlayState state) { spawner->currentPlayState = state; }

    // A falling body with a collider, its object tagged `tag`, at a world position.
    static GameObject* Faller(const std::string& name, const std::string& tag, Vector3 at, Vector3 velocity) {
        GameObject* o = GameObject::Create(name);
        o->SetTag(tag);
        o->GetTransform().SetPosition(at);
        auto* body = o->AddComponent<engine::Rigidbody>();
        // Gravity adds to this start velocity. A caller that needs the object to stay where it is
        // switches gravity off afterwards.
        body->SetVelocity(velocity);
        o->AddComponent<engine::SphereCollider>()->SetRadius(30);
        return o;
    }

    // A boss ship: a root tagged "complexroot" with a boss formation and two hull parts, each a
    // body of its own with a collider, side by side.
    static GameObject* BossShip(Vector3 at, Vector3 velocity, bool boss = true) {
        // The root has no body of its own. When the hulls fall, the root stays at the place it was
        // given, which is the situation the tests on fallen formations depend on.
        World::BuildScope scope;
        GameObject* root = GameObject::Create("Ship");
        root->SetTag("complexroot");
        root->GetTransform().SetPosition(at);
        root->AddComponent<BaseComplex>()->isBossComplex = boss;
        for (int i = 0; i < 2; ++i) {
            GameObject* hull = GameObject::Create("Hull" + std::to_string(i));
            hull->GetTransform().SetParent(&root->GetTransform(), false);
            // Boxes 60 wide at a spacing of 80 leave a gap of 20, so the hulls do not push each
            // other apart.
            hull->GetTransform().SetLocalPosition({i * 80.0f, 0, 0});
            auto* body = hull->AddComponent<engine::Rigidbody>();
            body->SetVelocity(velocity);
            // Without gravity the hulls keep the given velocity, and a ship made with a zero
            // velocity hangs still until the test moves it.
            body->SetUseGravity(false);
            hull->AddComponent<engine::BoxCollider>()->SetSize({60, 60, 60});
        }
        return root;
    }

    // The lower face of the top trigger, worked out from the loaded content so that start
    // positions follow when the margin there is changed.
    static float TopTriggerFloor() {
        return static_cast<float>(View::TopEdge()) + PickupContent::Game().topTriggerMargin;
    }
    // The upper face of the bottom trigger. A faller of radius 30 placed 150 above it at 600 units
    // a second touches it after at most 120 / 600 = 0.2 seconds, well within the run times used
    // below.
    static float BottomTriggerCeiling() { return PickupContent::Game().bottomTriggerTop; }

    std::unique_ptr<testing::TempStore> store;
    GameManager* gm = nullptr;
    Spawn* spawner = nullptr;
};

// ---- The triggers ---------------------------------------------------------------------------------

struct PigFallCase {
    // Also becomes the suffix of the generated test's name, so it must be unique within the suite
    // and made of letters and digits.
    const char* name;
    PlayState state;
    int points;
};

class PigFall : public EdgeTest, public ::testing::WithParamInterface<PigFallCase> {};

TEST_P(PigFall, AFallenPigScoresOnlyWhileTheDayCountsAndIsAlwaysRemoved) {
    CreateTriggers(nullptr);
    int kills = 0;
    // The handler refers to the counter, so the subscription is declared after it and is destroyed
    // before it when the scope ends.
    engine::Subscription killed = BottomTrigger::PigKilled().Listen([&kills] { ++kills; });
    SetPlay(GetParam().state);
    // A handle turns false once its object is destroyed, which a raw pointer could not show; the
    // removal checks in these tests rest on that.
    engine::Handle<GameObject> pig = Faller("Pig", "pig", {800, BottomTriggerCeiling() + 150, 0}, {0, -600, 0});
    RunFor(1);
    EXPECT_FALSE(pig) << "the bottom trigger removes the pig";
    EXPECT_EQ(gm->GetDailyScore(), GetParam().points);
    // The event is not tied to the score. Gun practice pays 0 points and still reports one kill;
    // of the four states tested, GAMEOVER alone reports none.
    EXPECT_EQ(kills, GetParam().state == PlayState::GAMEOVER ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(States, PigFall,
                         ::testing::Values(PigFallCase{"Playing", PlayState::PLAYING, 300},
                                           PigFallCase{"Boss", PlayState::BOSS, 300},
                                           PigFallCase{"GameOver", PlayState::GAMEOVER, 0},
                                           PigFallCase{"GunPractice", PlayState::PRACTICE_GUN, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EdgeTest, ARealPigScoresAtTheBottomAliveOrDead) {
    CreateTriggers(nullptr);
    SetPlay(PlayState::PLAYING);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*fate)(Pig&);
    };
    const Case cases[] = {
        {"alive", [](Pig&) {}},
        {"ham", [](Pig& p) { p.TurnIntoHam(); }},
        {"killed", [](Pig& p) { p.KillIt(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = BuildPig();
        o->GetTransform().SetPosition({800, BottomTriggerCeiling() + 150, 0});
        RunFor(kFrame);
        c.fate(*o->GetComponent<Pig>());
        ASSERT_TRUE(o->CompareTag("pig")) << "a dead pig is still a pig to the trigger";
        // The velocity is set after the fate has been applied, so whatever the fate did to the
        // pig's motion, all three cases fall alike from here.
        o->GetComponent<engine::Rigidbody>()->SetVelocity({0, -600, 0});
        const engine::Handle<GameObject> pig = o;
        // The score keeps adding up over the three cases in one world, so each case is measured as
        // a difference.
        const int before = gm->GetDailyScore();
        RunFor(1);
        EXPECT_FALSE(pig);
        EXPECT_EQ(gm->GetDailyScore() - before, BottomTrigger::kPigPoints);
    }
}

// Thrown out of the side of the view (a bomb into a boss ship), a faller drops below the bottom
// trigger beside its box or beyond its depth: it is taken as if it had met the trigger.
TEST_F(EdgeTest, WhatFallsBelowTheBottomBesideTheTriggerIsTakenAsIfItMetIt) {
    CreateTriggers(nullptr);
    SetPlay(PlayState::PLAYING);
    const PickupContent& c = PickupContent::Game();
    // This height is 200 under the trigger's lower face. An object starting here can no longer
    // meet the box on its way down, so its removal has to come from a check of its position.
    const float below = BottomTriggerCeiling() - c.triggerThickness - 200;
    struct Case {
        const char* name;
        const char* tag;
        Vector3 at;
        int points, kills, saved;
    };
    // The first pig starts above the trigger's top and falls past its left side; the others start
    // already below. The loose part shows that an object with neither the pig nor the treasure tag
    // is still removed, but brings no points and no event.
    const Case cases[] = {
        {"a pig left of the span", "pig", {c.triggerLeft - 500, BottomTriggerCeiling() + 100, 0}, 300, 1, 0},
        {"a pig right of the span", "pig", {c.triggerRight + 500, below, 0}, 300, 1, 0},
        {"a pig beyond the depth", "pig", {800, below, c.triggerDepthFar + 500}, 300, 1, 0},
        {"a treasure beside the span", "treasure", {c.triggerLeft - 500, below, 0}, 0, 0, 1},
        {"a loose part beside the span", "join", {c.triggerRight + 800, below, 0}, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        int kills = 0, saved = 0;
        // Counters and subscriptions are made anew in each pass, so the expected counts are per
        // object and not running totals.
        engine::Subscription killed = BottomTrigger::PigKilled().Listen([&kills] { ++kills; });
        engine::Subscription collected = BottomTrigger::TreasureCollected().Listen([&saved] { ++saved; });
        const int before = gm->GetDailyScore();
        engine::Handle<GameObject> o = Faller("Thrown", k.tag, k.at, {0, -600, 0});
        RunFor(2);
        EXPECT_FALSE(o) << "removed";
        EXPECT_EQ(gm->GetDailyScore() - before, k.points);
        EXPECT_EQ(kills, k.kills);
        EXPECT_EQ(saved, k.saved);
    }
    // Above the trigger's top beside the view, a pig still falls.
    engine::Handle<GameObject> high =
        Faller("High", "pig", {c.triggerRight + 500, BottomTriggerCeiling() + 600, 0}, {0, 0, 0});
    // With no gravity and no velocity the pig stays 600 above the trigger's top. Its survival
    // shows that lying outside the span is not enough to be taken; the height has to be below as
    // well.
    high->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    RunFor(1);
    EXPECT_TRUE(high);
}

TEST_F(EdgeTest, TheBossFallingOutOfTheViewWinsTheDayOnceWithItsPoints) {
    CreateTriggers(nullptr);
    gm->EditProgress().SetDayCount(4);
    SetPlay(PlayState::BOSS);
    // Both hull parts enter the trigger in the same step: the day is won once.
    engine::Handle<GameObject> ship = BossShip({700, BottomTriggerCeiling() + 100, -1}, {0, -900, 0});
    RunFor(0.5f);
    EXPECT_FALSE(ship);
    // The hulls sit at the same height with the same speed, so both arrive together. Counting each
    // of them would give 5000.
    EXPECT_EQ(gm->GetDailyScore(), 2500);
    EXPECT_EQ(spawner->currentPlayState, PlayState::NEXTDAY);
}

// Two conditions must hold together for a win: the formation is a boss and the state is BOSS. Each
// half of the test breaks one of them. Both ships are removed all the same, and the final score of
// 0 covers the two, since it is never reset in between.
TEST_F(EdgeTest, OnlyABossFormationInTheBossFightEndsTheDay) {
    CreateTriggers(nullptr);
    SetPlay(PlayState::BOSS);
    engine::Handle<GameObject> plain = BossShip({700, BottomTriggerCeiling() + 100, -1}, {0, -900, 0}, false);
    RunFor(0.5f);
    EXPECT_FALSE(plain);
    EXPECT_EQ(spawner->currentPlayState, PlayState::BOSS);

    SetPlay(PlayState::PLAYING);
    engine::Handle<GameObject> early = BossShip({700, BottomTriggerCeiling() + 100, -1}, {0, -900, 0});
    RunFor(0.5f);
    EXPECT_FALSE(early);
    EXPECT_EQ(spawner->currentPlayState, PlayState::PLAYING);
    EXPECT_EQ(gm->GetDailyScore(), 0);
}

TEST_F(EdgeTest, EnteringUnitsAreNotTakenForFallenOnes) {
    CreateTriggers(nullptr);
    SetPlay(PlayState::BOSS);
    // Where the day script puts the boss, with a hull hanging 700 below its root.
    engine::Handle<GameObject> ship = BossShip({700, -150, -1}, {0, 0, 0});
    // This hull ends up at y = -150 - 700 = -850 while the other stays at -150. One low part must
    // not make the whole formation count as fallen.
    ship->GetTransform().GetChild(1)->SetLocalPosition({0, -700, 0});
    RunFor(0.5f);
    EXPECT_TRUE(ship);
    EXPECT_EQ(spawner->currentPlayState, PlayState::BOSS);
}

TEST_F(EdgeTest, ABalloonlessFormationWhosePartsFellPastTheTriggerIsTakenAsIfItHadMetIt) {
    CreateTriggers(nullptr);
    gm->EditProgress().SetDayCount(4);
    SetPlay(PlayState::BOSS);
    // Parts fast enough to cross the trigger between two steps end up far below it, their root
    // still where the ship was made.
    engine::Handle<GameObject> ship = BossShip({700, -150, -1}, {0, 0, 0});
    // The hulls are put at y = -100150 with no velocity, so they never touch the trigger. The ship
    // can only go through a check on where its parts are, not through a collision.
    for (int i = 0; i < 2; ++i) ship->GetTransform().GetChild(i)->SetLocalPosition({i * 80.0f, -100000, 0});
    RunFor(1);
    EXPECT_FALSE(ship);
    EXPECT_EQ(gm->GetDailyScore(), 2500) << "the boss fell: the day is won";
    EXPECT_EQ(spawner->currentPlayState, PlayState::NEXTDAY);

    // One part still in the sky keeps the formation.
    SetPlay(PlayState::PLAYING);
    engine::Handle<GameObject> plain = BossShip({700, -150, -1}, {0, 0, 0}, false);
    // The second hull stays at -150, and that alone must keep the ship, even though the first is
    // far below the trigger.
    plain->GetTransform().GetChild(0)->SetLocalPosition({0, -100000, 0});
    RunFor(1);
    EXPECT_TRUE(plain);
}

TEST_F(EdgeTest, ASavedTreasureLeavesItsPigAndIsCollected) {
    CreateTriggers(nullptr);
    SetPlay(PlayState::PLAYING);
    int collected = 0;
    engine::Subscription saved = BottomTrigger::TreasureCollected().Listen([&collected] { ++collected; });
    // This is a bare body with the "treasure" tag and no Treasure component, so the trigger has to
    // recognise it by its tag.
    engine::Handle<GameObject> treasure =
        Faller("Treasure", "treasure", {800, BottomTriggerCeiling() + 100, 0}, {0, -600, 0});
    RunFor(0.5f);
    EXPECT_FALSE(treasure);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(gm->GetStolenTreasures(), 0);
}

TEST_F(EdgeTest, ABossBalloonEscapingStealsEverythingOnce) {
    CreateTriggers(nullptr);
    SetPlay(PlayState::BOSS);
    engine::Handle<GameObject> ship;
    {
        World::BuildScope scope;
        // The ship starts 100 above the trigger's lower face. No step may run before its hulls
        // have been turned into balloons, or they would meet the trigger as ordinary parts.
        GameObject* root = BossShip({700, TopTriggerFloor() + 100, -1}, {0, 0, 0});
        ship = root;
        // The hulls become the ship's boss balloons.
        for (engine::Transform* hull : root->GetTransform().Children()) {
            hull->GetGameObject().SetTag("balloon");
            hull->GetGameObject().AddComponent<Balloon>()->isBoss = true;
        }
    }
    RunFor(0.2f);
    EXPECT_FALSE(ship);
    // Two boss balloons leave together, yet the count stands at the full set and not at twice that
    // number.
    EXPECT_EQ(gm->GetStolenTreasures(), LostTreasureDisplay::kTreasures);
    EXPECT_TRUE(gm->GetGameOverType());
    EXPECT_EQ(spawner->currentPlayState, PlayState::GAMEOVER);
}

TEST_F(EdgeTest, AnOrdinaryUnitLeavingAtTheTopIsRemovedWithoutTheftAndTheSceneStays) {
    GameObject* anchor = GameObject::Create("Anchor_MC");
    anchor->GetTransform().SetPosition({1024, 768, 0});
    CreateTriggers(&anchor->GetTransform());
    GameObject* hud = GameObject::Create("Hud");
    hud->GetTransform().SetParent(&anchor->GetTransform());
    SetPlay(PlayState::BOSS);
    // The hulls are 60 high, so their upper faces start 70 below the trigger and reach it after
    // about 0.12 seconds at 600 units a second.
    engine::Handle<GameObject> unit = BossShip({700, TopTriggerFloor() - 100, -1}, {0, 600, 0}, false);
    // Something flown under the same anchor as the triggers (as the final boss is): only its
    // branch may go, not the anchor with the screen under it.
    engine::Handle<GameObject> carried = Faller("Carried", "Untagged", {300, TopTriggerFloor() + 50, 0}, {});
    carried->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    // The object was placed inside the trigger's range beforehand, so its world position has to
    // survive the change of parent for this check to work.
    carried->GetTransform().SetParent(&anchor->GetTransform());
    RunFor(0.5f);
    EXPECT_FALSE(unit);
    EXPECT_EQ(gm->GetStolenTreasures(), 0);
    EXPECT_EQ(spawner->currentPlayState, PlayState::BOSS);
    EXPECT_FALSE(carried);
    EXPECT_TRUE(engine::Handle<GameObject>(anchor));
    EXPECT_TRUE(engine::Handle<GameObject>(hud));
}

TEST_F(EdgeTest, WhatHangsUnderASceneAnchorGoesAloneEvenWithTheTriggersAtTheRoot) {
    // The triggers have no parent here and so share no anchor with the falling pig. Where the
    // removal stops cannot be worked out from the triggers' own parent in this arrangement; the
    // score plate under the anchor would go if it were.
    CreateTriggers(nullptr);
    SetPlay(PlayState::PLAYING);
    GameObject* anchor = GameObject::Create("Anchor_MC");
    anchor->GetTransform().SetPosition({1024, 768, 0});
    GameObject* fixture = GameObject::Create("ScorePlate");
    fixture->GetTransform().SetParent(&anchor->GetTransform());
    engine::Handle<GameObject> fallen = Faller("Fallen", "pig", {900, BottomTriggerCeiling() + 100, 0}, {0, -600, 0});
    fallen->GetTransform().SetParent(&anchor->GetTransform());
    RunFor(0.5f);
    EXPECT_FALSE(fallen);
    EXPECT_EQ(gm->GetDailyScore(), 300);
    EXPECT_TRUE(engine::Handle<GameObject>(anchor));
    EXPECT_TRUE(engine::Handle<GameObject>(fixture));
}

// The boxes are compared with fixed scene numbers and not with the loaded content, so a change of
// content that moves a trigger into the play area fails here. CreateTriggers returns the top
// trigger; the bottom one is looked up by name.
TEST_F(EdgeTest, TheTriggersSitAboveTheMarginsAndBelowTheEntry) {
    GameObject* top = CreateTriggers(nullptr);
    GameObject* bottom = GameObject::Find("BottomTrigger");
    ASSERT_NE(bottom, nullptr);
    const engine::Bounds up = top->GetComponent<engine::BoxCollider>()->GetBounds();
    const engine::Bounds down = bottom->GetComponent<engine::BoxCollider>()->GetBounds();
    // Balloons leave 256 above the top: the trigger must not take them (or their pigs) earlier.
    EXPECT_GE(up.Min().y, View::TopEdge() + 256.0f);
    EXPECT_LE(down.Max().y, -150.0f);
    // The front face of both boxes must lie in a narrow range of z: at -160 or further forward, so
    // that falling pickups are caught, but not as far as -285, the depth at which delivered
    // pickups fly. Past that, a pickup on its way to a button could be taken by a trigger.
    for (const engine::Bounds& b : {up, down}) {
        EXPECT_LE(b.Min().x, 0);
        EXPECT_GE(b.Max().x, 2048);
        EXPECT_LE(b.Min().z, -160) << "a falling pickup is in front of the enemies";
        EXPECT_GT(b.Min().z, -285) << "a flying pickup passes in front";
        EXPECT_GE(b.Max().z, 0);
    }
}

// ---- Treasures ------------------------------------------------------------------------------------

GameObject* LooseTreasure(Vector3 at) {
    // The tests that use this create no triggers, so a theft they see is decided by the Treasure
    // component from its height and not by a collision.
    GameObject* o = GameObject::Create("Treasure");
    o->SetTag("treasure");
    o->GetTransform().SetPosition(at);
    o->AddComponent<Treasure>();
    return o;
}

TEST_F(EdgeTest, ADroppedTreasureHasASecondOfGraceBeforeItCountsAsStolen) {
    SetPlay(PlayState::PLAYING);
    const float above = View::TopEdge() + 64.0f + 40;
    engine::Handle<GameObject> treasure = LooseTreasure({500, above, 0});
    // Starts the grace period. The checks stand on both sides of one second: after 0.9 seconds the
    // treasure is still there, after 1.1 it is gone and counted.
    treasure->GetComponent<Treasure>()->Deactivate();
    RunFor(0.9f);
    EXPECT_TRUE(treasure);
    EXPECT_EQ(gm->GetStolenTreasures(), 0);
    RunFor(0.2f);
    EXPECT_FALSE(treasure);
    EXPECT_EQ(gm->GetStolenTreasures(), 1);
}

TEST_F(EdgeTest, TheEighthStolenTreasureEndsTheGame) {
    SetPlay(PlayState::PLAYING);
    gm->EditProgress().SetStolenTreasures(LostTreasureDisplay::kTreasures - 1);
    // Deactivate() is not called on this one, so no grace applies and 0.1 seconds is enough for it
    // to count. The counter starts one below the limit, which makes this theft the last.
    LooseTreasure({500, View::TopEdge() + 100.0f, 0});
    RunFor(0.1f);
    EXPECT_EQ(gm->GetStolenTreasures(), LostTreasureDisplay::kTreasures);
    EXPECT_EQ(spawner->currentPlayState, PlayState::GAMEOVER);
}

// ---- Pickups --------------------------------------------------------------------------------------

class PickupTest : public EdgeTest {
protected:
    // The templates have to be registered before Carrier() loads one by its path, so this runs
    // ahead of each test body.
    void SetUp() override {
        EdgeTest::SetUp();
        RegisterPickupTemplates();
    }
    GameObject* Carrier(Vector3 at = {600, 300, -1}) {
        return engine::Instantiate(engine::Resources::Load(Spawn::kAddonPath), at, {0, 0, 0});
    }
    static Addons* AddonsOf(GameObject* carrier) { return carrier->GetComponent<Addons>(); }
    // The pickup is a separate object that the carrier's Addons points to. It outlives the carrier
    // after the balloon bursts, so tests fetch it, or a handle to it, while the carrier still
    // exists.
    static Addon* PickupOf(GameObject* carrier) { return AddonsOf(carrier)->AddonBase->GetComponent<Addon>(); }
    // Destroys the first balloon found and returns at once, so the loop does not go on over
    // children after one has been destroyed. FAIL() returns from the function without a value,
    // which is why this has to be void.
    static void Burst(GameObject* carrier) {
        for (engine::Transform* child : carrier->GetTransform().Children())
            if (Balloon* b = child->GetGameObject().GetComponent<Balloon>()) {
                b->DestroyBalloon();
                return;
            }
        FAIL() << "the carrier has no balloon";
    }
    // The arrow row with a radio per kind at x = 1300 + 150 × kind.
    static std::vector<Radio*> ArrowRow() {
        // The index in the returned list is the arrow kind, and the group's buttons are filled in
        // the same order. Multi arrows are kind 1, so their button is radios[1] at x = 1600 - 150
        // = 1450.
        World::BuildScope scope;
        GameObject* row = GameObject::Create("ArrowButtonContainer");
        row->GetTransform().SetPosition({1600, 92, -200});
        auto* group = row->AddComponent<RadioGroup>();
        std::vector<Radio*> radios;
        for (int i = 0; i < kArrowKinds; ++i) {
            GameObject* o = GameObject::Create("Radio" + std::to_string(i));
            o->GetTransform().SetParent(&row->GetTransform(), false);
            o->GetTransform().SetLocalPosition({(i - 2) * 150.0f, 0, 0});
            radios.push_back(o->AddComponent<Radio>());
            group->Buttons.push_back(radios.back());
        }
        return radios;
    }
};

// Both limits are inclusive: 0 to 50 is tier 0, 51 to 84 is tier 1 and 85 upwards is tier 2. The
// cases sit directly on either side of each edge.
TEST_F(PickupTest, TheTierEdgesAreFiftyAndEightyFour) {
    GameObject* carrier = Carrier();
    const Addons* addons = AddonsOf(carrier);
    struct Case {
        int percent, tier;
    };
    for (const Case c : {Case{0, 0}, Case{50, 0}, Case{51, 1}, Case{84, 1}, Case{85, 2}, Case{100, 2}})
        EXPECT_EQ(addons->TierOf(c.percent), c.tier) << c.percent;
}

TEST_F(PickupTest, AnArrowPickupTakesItsTierKindAndIconAndMovesToItsSide) {
    struct Case {
        float draw;  // the tier's random number
        int amount;
        bool upgraded;
    };
    // 0.505 rounds to 50 (halves to even): still bronze.
    for (const Case c : {Case{0.505f, 3, false}, Case{0.84f, 6, true}, Case{0.85f, 9, false}}) {
        // Index 1 is the multi arrow. The silver case alone has the upgrade, so the icon is
        // checked both with and without it.
        gm->EditProgress().SetUpgrade(1, c.upgraded ? 1 : 0);
        GameObject* carrier = Carrier({900, -150, -1});
        Addons* addons = AddonsOf(carrier);
        // The first number picks the tier and the second the kind. 0.84 becomes 84 and gives
        // silver with 6 arrows; 0.85 becomes 85 and gives gold with 9.
        engine::Random::Script({c.draw, 0.3f});
        addons->SetupAddon(false, 1200);
        const Addon* pickup = PickupOf(carrier);
        EXPECT_EQ(pickup->amount, c.amount) << c.draw;
        EXPECT_EQ(pickup->arrowType, ArrowTypes::multi);
        EXPECT_EQ(pickup->addonType, -1);
        EXPECT_FALSE(pickup->isMagic);
        const int base = c.amount == 3 ? addons->bronzeId : c.amount == 6 ? addons->silverId : addons->goldId;
        // An id of -1 stands for no sprite. Without this check the comparison below would also
        // pass if both sides were missing.
        EXPECT_NE(base, -1);
        EXPECT_EQ(addons->BaseBaseSprite->SpriteId(), base);
        EXPECT_EQ(addons->AddonBaseSprite->SpriteId(), c.upgraded ? addons->multiUpgrId : addons->multiId);
        EXPECT_NE(addons->AddonBaseSprite->SpriteId(), -1)
            << "an upgraded kind without its own icon shows the plain one";
        // SetupAddon moves the carrier sideways to the x it is given, here from 900 to 1200, and
        // leaves its height as it was.
        EXPECT_FLOAT_EQ(carrier->GetTransform().Position().x, 1200);
        EXPECT_FLOAT_EQ(carrier->GetTransform().Position().y, -150);
    }
}

TEST_F(PickupTest, AMagicPickupIsChosenFromTheDayAndALifeWithNothingToWinBackIsALaserGuide) {
    struct Case {
        MagicAddon kind;
        int stolen;
        int addonType;
        int amount;
    };
    for (const Case c : {Case{MagicAddon::LIFE, 0, 0, 1}, Case{MagicAddon::LIFE, 2, 1, 1},
                         Case{MagicAddon::COIN, 0, 2, 3000}, Case{MagicAddon::LASERGUIDE, 0, 0, 1}}) {
        // The magic kinds belong to the day held by the spawner, so each case needs a new spawner
        // with a list of one kind.
        MakeSpawn(PickupDay({c.kind}));
        gm->EditProgress().SetStolenTreasures(c.stolen);
        GameObject* carrier = Carrier();
        Addons* addons = AddonsOf(carrier);
        addons->SetupAddon(true, 400);
        const Addon* pickup = PickupOf(carrier);
        EXPECT_TRUE(pickup->isMagic);
        // The codes are 0 for the laser guide, 1 for a life and 2 for coins. LIFE with no stolen
        // treasure therefore expects 0, the same as LASERGUIDE, and with two stolen it expects 1.
        EXPECT_EQ(pickup->addonType, c.addonType) << static_cast<int>(c.kind) << " with " << c.stolen;
        EXPECT_EQ(pickup->amount, c.amount);
        EXPECT_EQ(pickup->arrowType, ArrowTypes::normal);
        EXPECT_EQ(addons->BaseBaseSprite->SpriteId(), addons->magicId);
        const int icon = c.addonType == 0 ? addons->laserId : c.addonType == 1 ? addons->lifeId : addons->coinsId;
        EXPECT_NE(icon, -1);
        EXPECT_EQ(addons->AddonBaseSprite->SpriteId(), icon);
    }
}

TEST_F(PickupTest, ADayWithoutMagicKindsGivesAnEmptyMagicPickupInsteadOfFailing) {
    engine::LogCapture log;
    GameObject* carrier = Carrier();
    // The fixture's default day has an empty list of magic kinds, so there is nothing to choose
    // from. The pickup must stay at type -1 with no icon, and the warning must tell the two apart
    // from a normal arrow pickup.
    AddonsOf(carrier)->SetupAddon(true, 400);
    EXPECT_EQ(PickupOf(carrier)->addonType, -1);
    EXPECT_EQ(AddonsOf(carrier)->AddonBaseSprite->SpriteId(), -1);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "Addons: the day has no magic pickups; this one carries nothing"));
}

TEST_F(PickupTest, TheDayScriptSetsTheCarrierUpThroughItsService) {
    GameObject* carrier = Carrier();
    engine::Random::Script({0.9f, 0.1f});
    // Goes through the installed service that the spawner's side uses instead of calling Addons
    // directly. The draw of 0.9 becomes 90, which is gold, so 9 arrows prove that the call reached
    // the same set-up.
    engine::Installed<ISpawnedUnits>::Get().SetupAddon(*carrier, false, 400);
    EXPECT_EQ(PickupOf(carrier)->amount, 9);
    EXPECT_FLOAT_EQ(carrier->GetTransform().Position().x, 400);
}

TEST_F(PickupTest, TheDayScriptsMagicPickupComesOutSetUpOnTheOtherSide) {
    MakeSpawn(PickupDay({MagicAddon::COIN}));
    // The last unit came up at x = 300, so the next carrier is expected on the other side, at
    // 1200.
    spawner->lastUnitXpos = 300;
    spawner->CreateAddon();
    GameObject* carrier = GameObject::Find("Addon(Clone)");
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->Tag(), "complexroot");
    EXPECT_FLOAT_EQ(carrier->GetTransform().Position().x, 1200);
    EXPECT_EQ(PickupOf(carrier)->addonType, Addon::kCoins);
    EXPECT_EQ(PickupOf(carrier)->amount, 3000);
}

TEST_F(PickupTest, AnArrowPickupFliesToItsKindsButtonAndDeliversItsArrows) {
    SetPlay(PlayState::PLAYING);
    const std::vector<Radio*> radios = ArrowRow();
    // Starting from 4 shows that the delivery adds to the stock instead of setting it: a draw of
    // 0.6 becomes 60, which is silver, so 6 arrows make 10.
    gm->EditProgress().SetArrowCount(1, 4);
    GameObject* carrier = Carrier();
    engine::Random::Script({0.6f, 0.3f});
    AddonsOf(carrier)->SetupAddon(false, 600);
    engine::Handle<GameObject> pickup = &PickupOf(carrier)->GetGameObject();
    // The raw carrier pointer is no longer usable once the balloon has burst and the pickup has
    // left; from then on only this handle may be asked about it.
    engine::Handle<GameObject> carrierHandle = carrier;
    const Vector3 button = radios[1]->GetPosition();

    RunFor(0.5f);
    EXPECT_FALSE(PickupOf(carrier)->released) << "it hangs under its balloon";
    Burst(carrier);
    bool flew = false;
    // Stops when the pickup is delivered or after five seconds. A step may destroy the pickup, so
    // the handle is tested again inside the loop before it is used. At 1600 units a second a frame
    // covers about 26.7 units, so a flight to the button must show one position within 30 of it.
    for (int i = 0; i < 300 && pickup; ++i) {
        World::Get().Step(kFrame);
        if (pickup && pickup->GetComponent<Addon>()->released) {
            EXPECT_FALSE(carrierHandle) << "the carrier goes when the pickup leaves it";
            const Vector3 p = pickup->GetTransform().Position();
            // A frame of the flight is under 30 units; the last one is delivered and gone.
            if (std::hypot(p.x - button.x, p.y - button.y) < 30) flew = true;
        }
    }
    EXPECT_TRUE(flew) << "the pickup reaches the multi arrows' button";
    EXPECT_FALSE(pickup);
    EXPECT_EQ(gm->GetAmmunition()[1], 4 + 6);
}

struct DeliveryCase {
    const char* name;
    PlayState state;
    bool delivers;
};

class PickupDelivery : public PickupTest, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(PickupDelivery, PickupsFlyAndDeliverOnlyInThePlayStatesThatAllowIt) {
    // This sets the spawner's field and nothing else. The world is stepped at full length in
    // PAUSED too, so the pickup goes on falling there.
    SetPlay(GetParam().state);
    ArrowRow();
    // In the states that do not deliver, the pickup can only disappear by falling into the bottom
    // trigger, so the triggers have to exist for the removal check to hold in each case.
    CreateTriggers(nullptr);
    gm->EditProgress().SetArrowCount(1, 0);
    GameObject* carrier = Carrier({600, 0, -1});
    // A draw of 0.9 becomes 90, which is gold, hence the 9 arrows expected in the states that
    // deliver.
    engine::Random::Script({0.9f, 0.3f});
    AddonsOf(carrier)->SetupAddon(false, 600);
    engine::Handle<GameObject> pickup = &PickupOf(carrier)->GetGameObject();
    Burst(carrier);
    RunFor(5);
    EXPECT_FALSE(pickup) << "delivered, or fallen into the bottom trigger";
    EXPECT_EQ(gm->GetAmmunition()[1], GetParam().delivers ? 9 : 0);
}

INSTANTIATE_TEST_SUITE_P(States, PickupDelivery,
                         ::testing::Values(DeliveryCase{"Playing", PlayState::PLAYING, true},
                                           DeliveryCase{"Boss", PlayState::BOSS, true},
                                           DeliveryCase{"FinalBoss", PlayState::FINAL_BOSS, true},
                                           DeliveryCase{"GunPractice", PlayState::PRACTICE_GUN, false},
                                           DeliveryCase{"DragonPractice", PlayState::PRACTICE_FLUFFY, false},
                                           DeliveryCase{"NextDay", PlayState::NEXTDAY, false},
                                           DeliveryCase{"Paused", PlayState::PAUSED, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickupTest, InGunPracticeAReleasedPickupDoesNotFlyButFallsIntoTheBottomTrigger) {
    SetPlay(PlayState::PRACTICE_GUN);
    ArrowRow();
    CreateTriggers(nullptr);
    gm->EditProgress().SetArrowCount(1, 0);
    GameObject* carrier = Carrier({600, 300, -1});
    engine::Random::Script({0.9f, 0.3f});
    AddonsOf(carrier)->SetupAddon(false, 600);
    Addon* addon = PickupOf(carrier);
    engine::Handle<GameObject> pickup = &addon->GetGameObject();
    Burst(carrier);
    // Higher than any real position, so the first comparison after the release passes. Later it
    // holds the last height seen before the pickup vanished.
    float lastY = 1e9f;
    bool released = false;
    for (int i = 0; i < 300 && pickup; ++i) {
        World::Get().Step(kFrame);
        // The addon pointer is raw and is read only after the handle has shown that its object
        // still exists.
        if (!pickup || !addon->released) continue;
        released = true;
        EXPECT_EQ(pickup->GetComponent<Tween>(), nullptr) << "no flight";
        EXPECT_FALSE(pickup->GetComponent<engine::Rigidbody>()->IsKinematic());
        const float y = pickup->GetTransform().Position().y;
        EXPECT_LE(y, lastY) << "it only falls";
        lastY = y;
    }
    EXPECT_TRUE(released);
    EXPECT_FALSE(pickup);
    // The height is compared as well as the removal, because a pickup that vanished higher up
    // would also leave the handle empty.
    EXPECT_LT(lastY, BottomTriggerCeiling() + 100) << "the bottom trigger took it";
    EXPECT_EQ(gm->GetAmmunition()[1], 0);
}

TEST_F(PickupTest, ALifePickupWinsATreasureBackAndFliesToItsSlot) {
    MakeSpawn(PickupDay({MagicAddon::LIFE}));
    SetPlay(PlayState::PLAYING);
    GameObject::Create("Gun")->GetTransform().SetPosition({1024, 100, -10});
    LostTreasureDisplay* display = nullptr;
    {
        World::BuildScope scope;
        GameObject* row = GameObject::Create("LostTreasureDisplay");
        row->GetTransform().SetPosition({300, 1400, -200});
        display = row->AddComponent<LostTreasureDisplay>();
        for (int i = 0; i < LostTreasureDisplay::kTreasures; ++i) {
            GameObject* slot = GameObject::Create("Treasure" + std::to_string(i));
            slot->GetTransform().SetParent(&row->GetTransform(), false);
            slot->GetTransform().SetLocalPosition({i * 78.0f, 0, 0});
            auto* sprite = slot->AddComponent<engine::Sprite>();
            // The slots share one sprite, so the sprite id cannot tell them apart; the position
            // checked in the loop is what identifies the slot.
            sprite->SetSprite("treasures", "treasure_crown");
            display->treasures[static_cast<std::size_t>(i)] = sprite;
        }
    }
    gm->EditProgress().SetStolenTreasures(3);
    GameObject* carrier = Carrier();
    AddonsOf(carrier)->SetupAddon(true, 600);
    engine::Handle<GameObject> pickup = &PickupOf(carrier)->GetGameObject();
    // With three treasures stolen, slots 0 to 2 are empty. The one that comes back is the last of
    // them, index 2, at x = 300 + 2 * 78 = 456.
    const engine::Sprite* slot = display->GetTargetTreasureSprite(2);
    const Vector3 slotAt = slot->GetTransform().Position();
    Burst(carrier);
    bool reachedSlot = false;
    for (int i = 0; i < 300 && pickup; ++i) {
        World::Get().Step(kFrame);
        if (!pickup || !pickup->GetComponent<Addon>()->released) continue;
        // Checked in each frame from the release on, so the count must already have dropped from 3
        // to 2 before the flight ends. The arrival itself must not lower it again, as the check
        // after the loop confirms.
        EXPECT_EQ(gm->GetStolenTreasures(), 2) << "the treasure comes back as the pickup sets off";
        EXPECT_EQ(pickup->GetComponent<engine::Sprite>()->SpriteId(), slot->SpriteId());
        EXPECT_EQ(pickup->GetTransform().ChildCount(), 0) << "the icon goes, the treasure flies";
        const Vector3 p = pickup->GetTransform().Position();
        if (std::hypot(p.x - slotAt.x, p.y - slotAt.y) < 30) reachedSlot = true;
    }
    EXPECT_TRUE(reachedSlot);
    EXPECT_FALSE(pickup);
    EXPECT_EQ(gm->GetStolenTreasures(), 2);
    EXPECT_FLOAT_EQ(slot->GetColor().a, 1) << "the display shows the treasure won back";
    // Slot 1 is still among the two stolen treasures and stays invisible, so the display has
    // filled one slot and not the whole row.
    EXPECT_FLOAT_EQ(display->GetTargetTreasureSprite(1)->GetColor().a, 0);
}

TEST_F(PickupTest, ACoinPickupPaysItsCoinsAtTheGun) {
    MakeSpawn(PickupDay({MagicAddon::COIN}));
    SetPlay(PlayState::BOSS);
    GameObject::Create("Gun")->GetTransform().SetPosition({1024, 100, -10});
    // The coins are compared with the amount held before, so the test does not depend on what a
    // new game starts with.
    const int coins = gm->GetCoins();
    GameObject* carrier = Carrier();
    AddonsOf(carrier)->SetupAddon(true, 600);
    engine::Handle<GameObject> pickup = &PickupOf(carrier)->GetGameObject();
    Burst(carrier);
    RunFor(4);
    EXPECT_FALSE(pickup);
    EXPECT_EQ(gm->GetCoins(), coins + 3000);
    EXPECT_EQ(gm->GetAddonCoins(), 3000);
}

TEST_F(PickupTest, WithoutItsDestinationAPickupFallsAndSaysSo) {
    SetPlay(PlayState::PLAYING);
    engine::LogCapture log;
    // No arrow row is built in this test, which is what leaves the pickup without a destination.
    // No triggers are made either, so it is still falling after 1.5 seconds and can be inspected.
    GameObject* carrier = Carrier();
    engine::Random::Script({0.2f, 0.3f});
    AddonsOf(carrier)->SetupAddon(false, 600);
    engine::Handle<GameObject> pickup = &PickupOf(carrier)->GetGameObject();
    Burst(carrier);
    RunFor(1.5f);
    ASSERT_TRUE(pickup);
    EXPECT_TRUE(pickup->GetComponent<Addon>()->released);
    // The content's release speed is 800, so a value beyond that downwards shows that gravity kept
    // acting on the body after the release.
    EXPECT_LT(pickup->GetComponent<engine::Rigidbody>()->Velocity().y, -800);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "Addon: no \"ArrowButtonContainer\" to fly to; the pickup falls"));
}

// ---- Content --------------------------------------------------------------------------------------

TEST(PickupContentTest, TheShippedContentReadsCleanWithTheGamesValues) {
    // Loads the shipped file with a log capture running, and any logged line fails the test with
    // its own text. The numbers pinned here are the ones other tests calculate with, such as the
    // tier edges, the 3000 coins and the flight depth of -285.
    engine::LogCapture log;
    const PickupContent c = PickupContent::Load(engine::GamePaths::Content("pickups.json"));
    for (const engine::LogLine& line : log.Lines()) ADD_FAILURE() << line.text;
    EXPECT_EQ(c.bronzeUpTo, 50);
    EXPECT_EQ(c.silverUpTo, 84);
    EXPECT_EQ(c.magicCoins, 3000);
    EXPECT_FLOAT_EQ(c.releaseSpeed, 800);
    EXPECT_FLOAT_EQ(c.flightSpeed, 1600);
    EXPECT_FLOAT_EQ(c.flightDepth, -285);
    EXPECT_FLOAT_EQ(c.skullSpeed, 1000);
    EXPECT_FLOAT_EQ(c.skullGiveUpAfter, 10);
}

TEST(PickupContentTest, BadValuesAreLoggedAndTheDefaultsKept) {
    // The process id in the folder's name keeps test processes that run at the same time from
    // writing to the same file.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hamfall-pickups-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "pickups.json").string();
    {
        // The stream lives in its own block so that it is closed, and its contents written out,
        // before Load reads the file.
        std::ofstream out(path);
        out << R"({"tiers": {"bronzeUpTo": 90, "silverUpTo": 60},
                   "delivery": {"flightSpeed": -5, "releaseSpeed": "fast"},
                   "skull": {"drift": [1], "speed": 700},
                   "triggers": {"left": 3000}})";
    }
    engine::LogCapture log;
    const PickupContent c = PickupContent::Load(path);
    // A default-built content is the yardstick, so the test keeps holding when the built-in
    // defaults are changed.
    const PickupContent d;
    EXPECT_EQ(c.bronzeUpTo, d.bronzeUpTo) << "crossed tiers fall back together";
    EXPECT_EQ(c.silverUpTo, d.silverUpTo);
    EXPECT_FLOAT_EQ(c.flightSpeed, d.flightSpeed);
    EXPECT_FLOAT_EQ(c.releaseSpeed, d.releaseSpeed);
    EXPECT_FLOAT_EQ(c.skullDrift.x, d.skullDrift.x);
    EXPECT_FLOAT_EQ(c.skullSpeed, 700) << "a good value next to bad ones is taken";
    EXPECT_FLOAT_EQ(c.triggerLeft, d.triggerLeft);
    // The five are the crossed tiers, counted once for the pair, the negative flight speed, the
    // text as release speed, the drift with a single number and the left edge of 3000.
    EXPECT_EQ(log.Lines().size(), 5u) << "one line per fault";

    engine::LogCapture missing;
    const PickupContent none = PickupContent::Load((dir / "absent.json").string());
    EXPECT_EQ(none.silverUpTo, d.silverUpTo);
    // An absent file is one fault with one line, not a line for each value that falls back.
    EXPECT_EQ(missing.Lines().size(), 1u);
    std::filesystem::remove_all(dir);
}

// ---- The skull ------------------------------------------------------------------------------------

class SkullTest : public EdgeTest {
protected:
    // This fixture derives from EdgeTest and not from PickupTest, so it registers the templates
    // itself; MakeSkull loads the skull by its path. Play is set to PLAYING for the whole group.
    void SetUp() override {
        EdgeTest::SetUp();
        RegisterPickupTemplates();
        SetPlay(PlayState::PLAYING);
    }
    static GameObject* StillPig(Vector3 at) {
        World::BuildScope scope;
        GameObject* o = GameObject::Create("Pig");
        o->SetTag("pig");
        o->GetTransform().SetPosition(at);
        // A kinematic body without gravity stays where it is put, so distances and arrival times
        // in these tests can be worked out beforehand.
        auto* body = o->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        o->AddComponent<engine::SphereCollider>()->SetRadius(40);
        o->AddComponent<Pig>();
        return o;
    }
    static Skull* MakeSkull(Vector3 at) {
        GameObject* o = engine::Instantiate(engine::Resources::Load("Pickups/Skull"), at, {0, 0, 0});
        return o ? o->GetComponent<Skull>() : nullptr;
    }
};

TEST_F(SkullTest, TwoSkullsNeverChaseTheSamePig) {
    GameObject* near = StillPig({500, 500, 0});
    GameObject* far = StillPig({1500, 500, 0});
    // Both are nearer to the same pig; they look for prey as they start, one after the other.
    Skull* first = MakeSkull({400, 500, 0});
    Skull* second = MakeSkull({450, 500, 0});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    World::Get().Step(kFrame);
    // The second skull is closer to this pig, 50 units against 100, but the first looked for prey
    // earlier and holds the claim. The order of starting decides, not the distance.
    EXPECT_EQ(first->targetPig.Get(), near);
    EXPECT_EQ(second->targetPig.Get(), far) << "the nearer pig is taken";
    Skull* third = MakeSkull({500, 500, 0});
    // After two steps at 1000 units a second the first skull has covered about 33 of its 100
    // units, so both pigs are still claimed when the third one looks.
    World::Get().Step(kFrame);
    EXPECT_FALSE(third->targetPig) << "no pig is left to claim";
}

TEST_F(SkullTest, ASkullEatsItsPigThenVanishes) {
    GameObject* pigObject = StillPig({900, 600, 0});
    Pig* pig = pigObject->GetComponent<Pig>();
    engine::Handle<GameObject> skull = &MakeSkull({400, 600, 0})->GetGameObject();
    RunFor(0.4f);  // 500 units at 1000 a second: not there yet
    EXPECT_TRUE(pig->isAlive);
    ASSERT_TRUE(skull);
    // After 0.4 seconds the skull has gone 400 of the 500 units, from 400 to 800. The tolerance of
    // 25 is one and a half frames of about 16.7 units.
    EXPECT_NEAR(skull->GetTransform().Position().x, 800, 25);
    RunFor(0.2f);
    EXPECT_FALSE(pig->isAlive);
    ASSERT_TRUE(skull);
    EXPECT_TRUE(skull->GetComponent<Skull>()->eating);
    EXPECT_NEAR(skull->GetTransform().Position().x, 900, 1);
    // The pig is at z = 0, so the skull eats slightly in front of it and not inside it.
    EXPECT_FLOAT_EQ(skull->GetTransform().Position().z, -20);
    // The meal starts about 0.5 seconds in. This run ends at 1.8, some 1.3 seconds into the meal;
    // the next one ends at 2.3, past its end at about 2.0.
    RunFor(1.2f);
    EXPECT_TRUE(skull) << "still chewing";
    RunFor(0.5f);
    EXPECT_FALSE(skull) << "the meal lasts a second and a half";
}

TEST_F(SkullTest, ASkullWithoutPreyDriftsAndGivesUpAfterTenSeconds) {
    // No pig exists in this world, so the skull never has a target and the time until it gives up
    // runs from its start. The checks stand at 9.5 and 10.5 seconds, on either side of the limit
    // of 10.
    engine::Handle<GameObject> skull = &MakeSkull({200, 200, 0})->GetGameObject();
    RunFor(1);
    ASSERT_TRUE(skull);
    EXPECT_GT(skull->GetTransform().Position().x, 200) << "it drifts to the right";
    EXPECT_GT(skull->GetTransform().Position().y, 200) << "and up";
    RunFor(8.5f);
    EXPECT_TRUE(skull);
    RunFor(1);
    EXPECT_FALSE(skull);
}

}  // namespace
}  // namespace hamfall
