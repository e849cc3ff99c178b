/*
 * Checks the scenery components that drift and turn by stepping the world and reading the
 * transform back. Clouds and CloudsRot move along local x in fixed steps and jump back 3000 units
 * once past 1500, while Rotate turns by a set amount each frame. CloudsRot also derives an angle
 * and a height from x, using the place it had before the move. The expected numbers rest on a
 * fixed step of 0.02 seconds, so a speed of 120 gives 2.4 units a step.
 */
#include "game/Clouds.h"
#include "game/CloudsRot.h"
#include "game/Rotate.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::World;

// One frame of exactly one fixed step.
void FixedStep() { World::Get().Step(engine::Time::kFixedStep); }

class SceneryCloudsTest : public testing::WorldTest {};

// The sky stands away from the origin to show that the edges are measured in local x: the cloud's
// world x is already 2523 before the step.
TEST_F(SceneryCloudsTest, ACloudPastTheRightEdgeComesBackFromTheLeft) {
    GameObject* sky = GameObject::Create("Sky");
    sky->GetTransform().SetPosition({1024, 768, 0});
    GameObject* cloud = GameObject::Create("Cloud");
    cloud->GetTransform().SetParent(&sky->GetTransform(), false);
    cloud->GetTransform().SetLocalPosition({1499, 300, 50});
    cloud->AddComponent<Clouds>();  // 120 units a second
    // NextX returns the wrapped value, so 3000 is added back to see the plain move: 1499 + 2.4 =
    // 1501.4. The 1.4 beyond the edge is kept, which puts the cloud at −1498.6 and not at −1500.
    EXPECT_NEAR(Clouds::NextX(1499, 120, engine::Time::kFixedStep) + 3000, 1501.4f, 1e-3f)
        << "the move before the wrap";
    FixedStep();
    const Vector3 p = cloud->GetTransform().LocalPosition();
    EXPECT_NEAR(p.x, -1498.6f, 1e-3f);
    EXPECT_FLOAT_EQ(p.y, 300);
    EXPECT_FLOAT_EQ(p.z, 50);
    FixedStep();
    EXPECT_NEAR(cloud->GetTransform().LocalPosition().x, -1496.2f, 1e-3f);
}

TEST_F(SceneryCloudsTest, CloudsMoveOnlyInFixedSteps) {
    GameObject* cloud = GameObject::Create("Cloud");
    cloud->AddComponent<Clouds>()->speed = 100;
    engine::Time::SetTimeScale(0);
    // Unpaused, this tenth of a second would hold five fixed steps and move the cloud 10 units.
    World::Get().Step(0.1);
    EXPECT_FLOAT_EQ(cloud->GetTransform().LocalPosition().x, 0) << "no fixed steps while paused";
    engine::Time::SetTimeScale(1);
    for (int i = 0; i < 5; ++i) FixedStep();
    EXPECT_NEAR(cloud->GetTransform().LocalPosition().x, 10, 1e-3f);
}

// One place on the path with the angle and height it should give. The starting height is the top
// of the arch, so drop is counted down from it and is 0 in the middle.
struct ArchCase {
    float x;         // local x before the step
    float rotation;  // expected angle about z after it
    float drop;      // expected distance below the top of the arch
};

class CloudsRotArchTest : public testing::WorldTest, public ::testing::WithParamInterface<ArchCase> {};

// From −1500 to 1500 the cloud turns from 10 to −30 degrees and rides 40 units up and down.
TEST_P(CloudsRotArchTest, RidesAnArchAndTurnsAcrossItsPath) {
    GameObject* cloud = GameObject::Create("Cloud");
    // The position must be set before the component is added, which takes its original height and
    // path fraction from it.
    cloud->GetTransform().SetLocalPosition({GetParam().x, 500, 0});
    auto* c = cloud->AddComponent<CloudsRot>();
    c->startRotation = 10;
    c->endRotation = -30;
    c->yRatio = 40;
    // Without speed x stays where the case puts it, so the end at 1500 is tested without a wrap.
    c->speed = 0;
    EXPECT_FLOAT_EQ(c->originalY, 500);
    EXPECT_FLOAT_EQ(c->timeForLerp, (GetParam().x + 1500) / 3000);
    FixedStep();
    const engine::Transform& t = cloud->GetTransform();
    EXPECT_NEAR(t.LocalEulerAngles().z, GetParam().rotation, 1e-3f);
    EXPECT_NEAR(t.LocalPosition().y, 500 - GetParam().drop, 1e-3f);
}

// At x = −750 the fraction is 750 / 3000 = 0.25, the angle 10 − 40 × 0.25 = 0 and the drop 40 ×
// 750 / 1500 = 20. At −2100 the fraction is −0.2: the angle stays at 10, but the drop grows to 40
// × 2100 / 1500 = 56.
INSTANTIATE_TEST_SUITE_P(AlongThePath, CloudsRotArchTest,
                         ::testing::Values(ArchCase{-1500, 10, 40}, ArchCase{-750, 0, 20}, ArchCase{0, -10, 0},
                                           ArchCase{750, -20, 20}, ArchCase{1500, -30, 40},
                                           ArchCase{-2100, 10, 56}));  // past the ends: angle held, arch goes on

TEST_F(SceneryCloudsTest, CloudsRotUsesThePlaceBeforeTheMoveAndWraps) {
    GameObject* cloud = GameObject::Create("Cloud");
    cloud->GetTransform().SetLocalPosition({1499, 200, 0});
    auto* c = cloud->AddComponent<CloudsRot>();
    c->startRotation = 0;
    c->endRotation = 90;
    FixedStep();
    EXPECT_NEAR(cloud->GetTransform().LocalPosition().x, -1498.6f, 1e-3f);
    // The fraction comes from x = 1499, before the move. Taken after the wrap it would be 1.4 /
    // 3000, and the angle would snap from nearly 90 to nearly 0 one step early.
    EXPECT_NEAR(c->timeForLerp, 2999.0f / 3000, 1e-5f);
    EXPECT_NEAR(cloud->GetTransform().LocalEulerAngles().z, 90 * 2999.0f / 3000, 1e-3f);
}

TEST_F(SceneryCloudsTest, CloudsRotWithoutATurnKeepsItsHeight) {
    GameObject* cloud = GameObject::Create("Cloud");
    cloud->GetTransform().SetLocalPosition({-1500, 200, 0});
    auto* c = cloud->AddComponent<CloudsRot>();
    // At this end of the path the arch would lower the cloud by the full 100, to a height of 100.
    // With the default rotations there is no turn, and then no arch either.
    c->yRatio = 100;
    FixedStep();
    EXPECT_FLOAT_EQ(cloud->GetTransform().LocalPosition().y, 200);
    EXPECT_FLOAT_EQ(cloud->GetTransform().LocalEulerAngles().z, 0);
}

TEST_F(SceneryCloudsTest, RotateTurnsByItsSpeedEveryFrameWhateverTheFrameTime) {
    GameObject* wheel = GameObject::Create("Wheel");
    // Starting at 0.5 makes the second frame cross zero: 0.5 − 2 × 0.3 = −0.1.
    wheel->GetTransform().SetLocalEulerAngles({0, 0, 0.5f});
    wheel->AddComponent<Rotate>();  // −0.3 a frame
    World::Get().Step(0.01);
    World::Get().Step(0.3);
    EXPECT_NEAR(wheel->GetTransform().LocalEulerAngles().z, 359.9f, 1e-3f) << "−0.1 is the same turn as 359.9";
    // Three more frames take off 0.9, from 359.9 to 359.0, again regardless of their length.
    for (int i = 0; i < 3; ++i) World::Get().Step(0.02);
    EXPECT_NEAR(wheel->GetTransform().LocalEulerAngles().z, 359.0f, 1e-3f);
}

}  // namespace
}  // namespace hamfall
