// The drawn rope: its sizing from the string's joint, the Verlet step and relaxation, the
// segment sprites, and what happens when an end goes.
#include "combat/Vrope.h"
#include "engine/ConfigurableJoint.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace hamfall;

namespace {

constexpr const char* kSegment = "Test/RopeSegment";

void Steps(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(Time::kFixedStep);
}

class VropeTest : public hamfall::testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Resources::Register(kSegment, [] { return GameObject::Create("Segment"); });
    }

    // Two kinematic ends, a string of `limit` on A, and a rope on A.
    Vrope* Rope(float limit, Vector3 a = {100, 200, 0}, Vector3 b = {100, 400, 0}) {
        ends[0] = GameObject::Create("A");
        ends[0]->GetTransform().SetPosition(a);
        ends[0]->AddComponent<Rigidbody>()->SetIsKinematic(true);
        ends[1] = GameObject::Create("B");
        ends[1]->GetTransform().SetPosition(b);
        ends[1]->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* joint = ends[0]->AddComponent<ConfigurableJoint>();
        joint->SetLinearMotion(JointMotion::Limited);
        joint->SetLinearLimit(limit);
        joint->SetConnectedBody(ends[1]->GetComponent<Rigidbody>());
        auto* rope = ends[0]->AddComponent<Vrope>();
        rope->bodyA = ends[0];
        rope->bodyB = ends[1];
        rope->ropeSprite = Resources::Load(kSegment);
        return rope;
    }
    static int LiveSegments() {
        int n = 0;
        for (const auto& o : World::Get().Objects())
            if (o->Name() == "RopeSegment(Clone)" && !o->IsDestroyed()) ++n;
        return n;
    }

    GameObject* ends[2] = {nullptr, nullptr};
};

struct SizeCase {
    float limit;
    int points;
    float spacing;
    int sprites;
};

class VropeSizing : public VropeTest, public ::testing::WithParamInterface<SizeCase> {};

}  // namespace

TEST_P(VropeSizing, TheStringsLengthGivesThePointsSticksAndSprites) {
    const SizeCase c = GetParam();
    Vrope* rope = Rope(c.limit);
    EXPECT_FLOAT_EQ(rope->segmentFactor, 12);
    World::Get().Step(0);  // the rope starts
    EXPECT_FLOAT_EQ(rope->segmentFactor, 26);
    EXPECT_EQ(rope->numPoints, c.points);
    EXPECT_EQ(rope->vPoints.size(), static_cast<std::size_t>(c.points));
    EXPECT_EQ(rope->vSticks.size(), static_cast<std::size_t>(c.points));
    EXPECT_EQ(rope->ropeSprites.size(), static_cast<std::size_t>(c.points));
    EXPECT_EQ(LiveSegments(), c.sprites);
    // A vertical column rising from A, at rest, whatever the direction of B.
    for (int i = 0; i < c.points; ++i) {
        const vpoint& p = rope->vPoints[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(p.x, 100);
        EXPECT_FLOAT_EQ(p.y, 200 + c.spacing * static_cast<float>(i));
        EXPECT_FLOAT_EQ(p.oldy, p.y);
        EXPECT_TRUE(std::isfinite(p.y));
    }
    for (int i = 0; i + 1 < c.points; ++i) {
        EXPECT_FLOAT_EQ(rope->vSticks[static_cast<std::size_t>(i)].hypotenuse, c.spacing);
        const Vector3 s = rope->ropeSprites[static_cast<std::size_t>(i)]->GetTransform().Position();
        EXPECT_FLOAT_EQ(s.y, 200 + c.spacing * (static_cast<float>(i) + 0.5f));
        EXPECT_FLOAT_EQ(s.z, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, VropeSizing,
                         ::testing::Values(SizeCase{130, 5, 32.5f, 4}, SizeCase{26, 1, 0, 0}, SizeCase{10, 1, 0, 0},
                                           SizeCase{52, 2, 52, 1}, SizeCase{53, 3, 26.5f, 2}, SizeCase{0, 0, 0, 0}));

TEST_F(VropeTest, ARopeWithoutAJointOrLengthDrawsNothingAndStepsSafely) {
    GameObject* a = GameObject::Create("A");
    auto* rope = a->AddComponent<Vrope>();
    rope->bodyA = a;
    rope->bodyB = a;
    Steps(3);
    EXPECT_EQ(rope->numPoints, 0);
    EXPECT_EQ(LiveSegments(), 0);
}

TEST_F(VropeTest, ContractPullsAStickTowardsItsRestLengthMeasuredLong) {
    vpoint a, b;
    a.setPos(0, 0);
    b.setPos(50, 0);
    vstick s;
    s.init(&a, &b);
    EXPECT_FLOAT_EQ(s.hypotenuse, 50);
    s.contract();
    // d = 65, diff = -15: each end moves 0.4 x 15 / 65 x 50 towards the other.
    const float moved = 0.4f * 15 / 65 * 50;
    EXPECT_NEAR(a.x, moved, 1e-4);
    EXPECT_NEAR(b.x, 50 - moved, 1e-4);
    EXPECT_FLOAT_EQ(a.oldx, 0);
    // Repeated, it settles at the rest length over 1.3.
    for (int i = 0; i < 200; ++i) s.contract();
    EXPECT_NEAR(b.x - a.x, 50 / 1.3f, 1e-3);

    // Two points on one spot have no direction: nothing moves, nothing divides by zero.
    vpoint c, d;
    c.setPos(5, 5);
    d.setPos(5, 5);
    vstick z;
    z.init(&c, &d);
    z.hypotenuse = 10;
    z.contract();
    EXPECT_FLOAT_EQ(c.x, 5);
    EXPECT_FLOAT_EQ(d.y, 5);
}

TEST_F(VropeTest, APointMovesOnByItsLastMotionAndFallsByTenPerSecond) {
    vpoint p;
    p.setPos(10, 20);
    p.x = 13;
    p.updatePos();
    EXPECT_FLOAT_EQ(p.x, 16);
    EXPECT_FLOAT_EQ(p.oldx, 13);
    EXPECT_FLOAT_EQ(p.y, 20);
    EXPECT_EQ(p.getPoint(), (Vector2{16, 20}));
}

TEST_F(VropeTest, EachStepPinsTheEndsPullsTheMiddleDownAndTurnsTheSprites) {
    Vrope* rope = Rope(130);
    World::Get().Step(0);
    ends[1]->GetTransform().SetPosition({230, 200, 0});  // B level with A, to the right
    rope->FixedUpdate();
    EXPECT_EQ(rope->posB, (Vector3{230, 200, 0}));
    for (int i = 0; i < 200; ++i) rope->FixedUpdate();
    // Settled: the rope hangs between its ends, the middle below them.
    const vpoint& mid = rope->vPoints[2];
    EXPECT_GT(mid.x, 100);
    EXPECT_LT(mid.x, 230);
    EXPECT_LT(mid.y, 200);
    // Each sprite lies at its stick's midpoint, its local y along the stick.
    for (int i = 0; i < 4; ++i) {
        const vstick& s = rope->vSticks[static_cast<std::size_t>(i)];
        const Vector2 a = s.getPointAasV2(), b = s.getPointBasV2();
        const Transform& t = rope->ropeSprites[static_cast<std::size_t>(i)]->GetTransform();
        EXPECT_NEAR(t.Position().x, (a.x + b.x) / 2, 1e-3);
        EXPECT_NEAR(t.Position().y, (a.y + b.y) / 2, 1e-3);
        const float expected = std::atan2(a.y - b.y, a.x - b.x) * 57.29578f - 90;
        EXPECT_NEAR(std::remainder(t.EulerAngles().z - expected, 360.0f), 0, 1e-2);
    }
}

TEST_F(VropeTest, TwoPointsHaveNoMiddleButTheirStickIsStillRelaxedAndDrawn) {
    Vrope* rope = Rope(52);
    World::Get().Step(0);
    ends[1]->GetTransform().SetPosition({100, 300, 0});
    rope->Step({100, 200, 0}, {100, 300, 0});
    // Pinned 100 apart against a rest of 52: the relaxation pulls both ends in.
    EXPECT_GT(rope->vPoints[0].y, 200);
    EXPECT_LT(rope->vPoints[1].y, 300);
    EXPECT_NEAR(rope->ropeSprites[0]->GetTransform().Position().y, 250, 1e-3);
}

TEST_F(VropeTest, ASinglePointIsPinnedToBAndNothingIsDrawn) {
    Vrope* rope = Rope(20);
    World::Get().Step(0);
    rope->Step({1, 2, 0}, {7, 9, 0});
    ASSERT_EQ(rope->numPoints, 1);
    EXPECT_FLOAT_EQ(rope->vPoints[0].x, 7);
    EXPECT_FLOAT_EQ(rope->vPoints[0].y, 9);
}

TEST_F(VropeTest, WhenAnEndGoesTheRopeFreezesAndItsSpritesGoWithIt) {
    Vrope* rope = Rope(130);
    Steps(5);
    Destroy(ends[1]);
    Steps(1);  // gone at the end of this frame
    std::vector<Vector3> drawn;
    for (int i = 0; i < 4; ++i)
        drawn.push_back(rope->ropeSprites[static_cast<std::size_t>(i)]->GetTransform().Position());
    Steps(20);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rope->ropeSprites[static_cast<std::size_t>(i)]->GetTransform().Position(),
                  drawn[static_cast<std::size_t>(i)]);
    EXPECT_EQ(LiveSegments(), 4);

    rope->SetEnabled(false);
    World::Get().FlushDestroyed();
    EXPECT_EQ(LiveSegments(), 0);

    // Destroyed with its object, a rope takes its sprites along.
    Vrope* other = Rope(130);
    Steps(1);
    EXPECT_EQ(LiveSegments(), 4);
    Destroy(&other->GetGameObject());
    Steps(1);
    EXPECT_EQ(LiveSegments(), 0);
}
