// A whole shot through the real parts: the gun aimed by a drag, a formation from its template,
// the arrow bursting its balloon, the pig falling and dropping its treasure, and the bottom
// trigger paying for the pig. Driven frame by frame on the virtual clock.
#include "combat/Arrow.h"
#include "combat/Balloon.h"
#include "combat/BalloonTemplates.h"
#include "combat/BottomTrigger.h"
#include "combat/FormationTemplates.h"
#include "combat/GunHandler.h"
#include "combat/GunTemplates.h"
#include "combat/PickupTemplates.h"
#include "combat/Pig.h"
#include "combat/TouchManager.h"
#include "combat/Treasure.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/Spawn.h"

#include "support/IdleSpawner.h"
#include "support/ReferenceCamera.h"
#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Vector2;
using engine::Vector3;
using engine::World;

constexpr double kFrame = 1.0 / 60;
constexpr Vector2 kOnGun{1024, 150};

class CombatRulesTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-combat-rules");
        ASSERT_TRUE(store->Opened());
        engine::Screen::SetSize(2048, 1536);
        {
            World::BuildScope scope;
            testing::CreateReferenceCamera();
        }
        TouchManager::Create();
        gm = GameManager::Create();
        gm->SetState(GameState::PLAYING);
        gm->SetControl(false);
        // Heavy arrows only: one of them bursts the plain formation's big balloon.
        gm->EditProgress().SetAmmunition({0, -1, -1, -1, 5});
        gm->EditProgress().SetArrowUpgradeStatus({0, 0, 0, 0, 0});
        gm->EditProgress().SetArrowType(4);
        // An idle day script: only the formation the test sends flies.
        spawn = testing::CreateIdleSpawner();
        RegisterBalloonTemplates();
        RegisterFormationTemplates();
        RegisterGunTemplates();
        ASSERT_NE(CreateGun(nullptr), nullptr);
        ASSERT_NE(CreateTriggers(nullptr), nullptr);
        GameObject* handleObject = GameObject::Find("GunHandle");
        ASSERT_NE(handleObject, nullptr);
        gun = handleObject->GetComponent<GunHandler>();
        ASSERT_NE(gun, nullptr);
        pigKilled = BottomTrigger::PigKilled().Listen([this] { ++pigKills; });
        Frame();
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::Screen::SetSize(1920, 1080);
        pigKilled.Reset();
        store.reset();
    }
    static void Frame() { World::Get().Step(kFrame); }

    std::unique_ptr<testing::TempStore> store;
    GameManager* gm = nullptr;
    Spawn* spawn = nullptr;
    GunHandler* gun = nullptr;
    int pigKills = 0;
    engine::Subscription pigKilled;
};

TEST_F(CombatRulesTest, ADragFiresAtAFormationsBalloonAndItsFallenPigPaysAtTheBottom) {
    GameObject* formation = engine::Instantiate(engine::Resources::Load("Formations/0"), {350, 250, -1}, {});
    ASSERT_NE(formation, nullptr);
    const std::vector<Balloon*> balloons = formation->GetComponentsInChildren<Balloon>();
    ASSERT_EQ(balloons.size(), 1u);
    engine::Handle<GameObject> balloon = &balloons[0]->GetGameObject();
    // The pig stands welded on the platform, outside the formation's hierarchy.
    const std::vector<GameObject*> pigs = GameObject::FindGameObjectsWithTag("pig");
    ASSERT_EQ(pigs.size(), 1u);
    Pig* pig = pigs[0]->GetComponent<Pig>();
    ASSERT_NE(pig, nullptr);
    engine::Handle<GameObject> pigObject = &pig->GetGameObject();
    ASSERT_TRUE(pig->TreasureSprite);
    engine::Handle<GameObject> treasure = pig->TreasureSprite;
    ASSERT_EQ(treasure->GetTransform().Parent(), &pig->GetTransform());

    // Let it climb a while.
    const float startY = balloon->GetTransform().Position().y;
    for (int i = 0; i < 60; ++i) Frame();
    ASSERT_TRUE(balloon);
    EXPECT_GT(balloon->GetTransform().Position().y, startY + 20) << "the formation climbs";
    EXPECT_TRUE(pig->isAlive);

    // The lead needs the heavy arrow's launch speed, from its template.
    GameObject* probe = engine::Instantiate(engine::Resources::Load("Arrows/heavy"), {-5000, -5000, 50}, {});
    ASSERT_NE(probe, nullptr);
    const float speed = probe->GetComponent<Arrow>()->ArrowSpeed;
    engine::Destroy(probe);
    Frame();

    // Press on the gun, then pull away from the balloon, leading it by its climb: the gun fires
    // from its handle opposite the pull. Each frame corrects the aim for where the handle went.
    Input::QueueFingerDown(1, kOnGun);
    Frame();
    ASSERT_TRUE(gun->isMouseDown) << "the press lands on the gun";
    Vector2 pull = kOnGun;
    for (int i = 0; i < 4; ++i) {
        const Vector3 from = gun->GetTransform().Position();
        const Vector3 b = balloon->GetTransform().Position();
        const Vector3 v = balloon->GetComponent<engine::Rigidbody>()->Velocity();
        const float flight = Vector3::Distance(from, b) / speed + static_cast<float>((4 - i) * kFrame);
        const Vector3 target = b + v * flight;
        const Vector3 dir = Vector3{target.x - from.x, target.y - from.y, 0}.Normalized();
        pull = {kOnGun.x - dir.x * 260, kOnGun.y - dir.y * 260};
        Input::QueueFingerMove(1, pull);
        Frame();
    }
    EXPECT_FLOAT_EQ(gun->rotateRatio, 1);
    EXPECT_FLOAT_EQ(gun->GetTransform().LocalPosition().x, 125) << "a full pull slides the handle back";
    const int scoreBeforeShot = gm->GetDailyScore();
    Input::QueueFingerUp(1, pull);
    Frame();
    EXPECT_EQ(gm->GetAmmunition()[4], 4) << "one heavy arrow used";
    std::vector<GameObject*> arrows = GameObject::FindGameObjectsWithTag("arrow");
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_NEAR(arrows[0]->GetComponent<engine::Rigidbody>()->Velocity().Magnitude(), speed, 1)
        << "it leaves at the heavy arrow's speed";

    // The arrow bursts the balloon; the pig loses its lift and falls.
    for (int i = 0; i < 60 && balloon; ++i) Frame();
    EXPECT_FALSE(balloon) << "the arrow bursts the balloon";
    EXPECT_GT(gm->GetDailyScore(), scoreBeforeShot) << "the burst scores";
    EXPECT_FLOAT_EQ(formation->GetTransform().Position().z, -40) << "its last balloon is gone";

    // Falling, the pig panics and throws its treasure up and to the left.
    bool dropped = false;
    float lowest = pigObject->GetTransform().Position().y;
    int scoreBeforeBottom = gm->GetDailyScore();
    int gainedAtBottom = -1;
    for (int i = 0; i < 600 && pigObject; ++i) {
        scoreBeforeBottom = gm->GetDailyScore();
        Frame();
        if (!pigObject) {
            gainedAtBottom = gm->GetDailyScore() - scoreBeforeBottom;
            break;
        }
        lowest = std::min(lowest, pigObject->GetTransform().Position().y);
        if (!dropped && treasure && treasure->GetTransform().Parent() != &pigObject->GetTransform()) {
            dropped = true;
            EXPECT_FALSE(treasure->GetComponent<Treasure>()->isActive) << "dropped, it has its grace";
            const Vector3 tv = treasure->GetComponent<engine::Rigidbody>()->Velocity();
            EXPECT_LT(tv.x, 0);
            EXPECT_GT(tv.y, 0);
        }
    }
    EXPECT_TRUE(dropped) << "the falling pig drops its treasure";
    EXPECT_FALSE(pigObject) << "the bottom trigger takes the pig";
    EXPECT_LT(lowest, PickupContent::Game().bottomTriggerTop + 200) << "it fell all the way to the trigger";
    EXPECT_EQ(gainedAtBottom, 300) << "the fallen pig's points, in the frame it goes";
    EXPECT_EQ(pigKills, 1);
}

}  // namespace
}  // namespace hamfall
