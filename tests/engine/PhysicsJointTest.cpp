// Joints: fixed joints that hold and break, slack strings, and joints that lose a body.
#include "engine/BoxCollider.h"
#include "engine/ConfigurableJoint.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Downward pull in units per second squared, used to work out weights: a mass of 2 pulls with
// 1962. It has to agree with the gravity the world applies, or the break limits and the carried
// force no longer fit.
constexpr float kGravity = 981;

void Steps(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(Time::kFixedStep);
}

// A solid cube of 40 with gravity left on, so it falls unless a joint, a kinematic flag or the
// test holds it. Two of them rest with their centres 40 apart.
Rigidbody* Box(const char* name, Vector3 position, float mass = 1) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform().SetPosition(position);
    o->AddComponent<BoxCollider>()->SetSize({40, 40, 40});
    Rigidbody* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
}

// Has to sit on the object that holds the joint, which is where the tests add it. The list shows
// how many breaks were reported as well as how strong they were.
class BreakLog : public Component {
public:
    std::vector<float> forces;
    void OnJointBreak(float force) override { forces.push_back(force); }
};

float Distance(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b); }

class PhysicsJoint : public hamfall::testing::WorldTest {};

struct BreakCase {
    const char* name;
    float breakFactor;  // of the weight's pull
    bool toWorld;       // held by the world, else by a kinematic hook
    bool breaks;
};

class FixedJointBreaking : public PhysicsJoint, public ::testing::WithParamInterface<BreakCase> {};

}  // namespace

// The weight pulls with 1962, so a factor of 2 gives a limit of 3924, which holds, and 0.5 gives
// 981, which breaks. Held by the world, the joint sits on the weight itself and connects to no
// body; held by a hook, it sits on the hook and connects to the weight.
TEST_P(FixedJointBreaking, BreaksAboveItsBreakForceAndHoldsBelow) {
    const BreakCase& c = GetParam();
    const float mass = 2;
    const float pull = mass * kGravity;
    Rigidbody* weight = Box("Weight", {0, 0, 0}, mass);
    GameObject* holder = &weight->GetGameObject();
    if (!c.toWorld) {
        Rigidbody* hook = Box("Hook", {0, 60, 0});
        hook->SetIsKinematic(true);
        holder = &hook->GetGameObject();
    }
    auto* joint = holder->AddComponent<FixedJoint>();
    if (!c.toWorld) joint->SetConnectedBody(weight);
    joint->SetBreakForce(c.breakFactor * pull);
    auto* log = holder->AddComponent<BreakLog>();

    // One second of simulated time. A free fall covers about 490 units in it, so a weight that
    // came loose near the start is well below -300.
    Steps(50);
    const float y = weight->GetTransform().Position().y;
    if (c.breaks) {
        ASSERT_EQ(log->forces.size(), 1u);
        EXPECT_GT(log->forces[0], c.breakFactor * pull);
        EXPECT_EQ(holder->GetComponent<FixedJoint>(), nullptr);  // removed with the break
        EXPECT_LT(y, -300);                                      // and the weight fell
    } else {
        EXPECT_TRUE(log->forces.empty());
        ASSERT_NE(holder->GetComponent<FixedJoint>(), nullptr);
        EXPECT_NEAR(y, 0, 1);
        // The joint pointer is used only on this branch, since a break removes the component. A
        // weight hanging still loads its joint with just its own pull, 1962 here, give or take 5
        // percent.
        const Vector3 carried = joint->CurrentForce();
        EXPECT_NEAR(carried.Magnitude(), pull, pull * 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Weights, FixedJointBreaking,
                         ::testing::Values(BreakCase{"HeldByTheWorld", 2.0f, true, false},
                                           BreakCase{"TornFromTheWorld", 0.5f, true, true},
                                           BreakCase{"HeldByAHook", 2.0f, false, false},
                                           BreakCase{"TornFromAHook", 0.5f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// In 40 steps, 0.8 s, the balloon turns 36 degrees and rises, so the arrow's world pose changes a
// lot. Its place is therefore checked in the balloon's own space.
TEST_F(PhysicsJoint, FixedJointHoldsTheRelativePoseItWasConnectedIn) {
    Rigidbody* balloon = Box("Balloon", {0, 0, 0});
    balloon->SetUseGravity(false);
    Rigidbody* arrow = Box("Arrow", {60, 10, 0}, 0.1f);
    arrow->GetTransform().SetEulerAngles({0, 0, 20});
    // The arrow's gravity is on, so it drops about 0.4 in this step before it is welded, within
    // the tolerance of 1.5.
    Steps(1);
    auto* weld = balloon->GetGameObject().AddComponent<FixedJoint>();
    weld->SetConnectedBody(arrow);
    balloon->SetVelocity({0, 100, 0});
    balloon->SetAngularVelocity({0, 0, 45});
    Steps(40);
    // Turned and carried with the balloon, the arrow keeps its place on it.
    const Vector3 local = balloon->GetTransform().InverseTransformPoint(arrow->GetTransform().Position());
    EXPECT_NEAR(local.x, 60, 1.5f);
    EXPECT_NEAR(local.y, 10, 1.5f);
    // The remainder brings the difference into -180 to 180, so a full turn more on one body still
    // reads as 20.
    EXPECT_NEAR(std::remainder(arrow->Rotation() - balloon->Rotation(), 360.0f), 20, 1.5f);
}

// The weight is connected while its centre lies on the balloon's, so the limit of 200 is measured
// between the two centres. No step runs while they overlap, so nothing pushes them apart before
// the weight is moved back.
TEST_F(PhysicsJoint, AStringHoldsAHangingBodyAtItsLimitAndLetsItComeCloser) {
    Rigidbody* balloon = Box("Balloon", {0, 0, 0});
    balloon->SetIsKinematic(true);
    Rigidbody* weight = Box("Weight", {0, -200, 0});
    // Joined as the formations join their parts: connected while on the anchor, then moved back.
    weight->GetTransform().SetPosition({0, 0, 0});
    auto* string = balloon->GetGameObject().AddComponent<ConfigurableJoint>();
    string->SetConnectedBody(weight);
    string->SetLinearMotion(JointMotion::Limited);
    string->SetLinearLimit(200);
    weight->GetTransform().SetPosition({0, -200, 0});
    EXPECT_FLOAT_EQ(string->LinearLimit(), 200);

    Steps(100);
    EXPECT_NEAR(Distance(weight->GetTransform().Position(), {0, 0, 0}), 200, 2);
    EXPECT_NEAR(weight->GetTransform().Position().x, 0, 0.5f);
    // Pulled ten times harder it still goes no farther.
    for (int i = 0; i < 50; ++i) {
        weight->AddForce({0, -10 * kGravity, 0});
        Steps(1);
    }
    EXPECT_NEAR(Distance(weight->GetTransform().Position(), {0, 0, 0}), 200, 3);

    // Towards the anchor it moves freely: the string goes slack.
    weight->SetUseGravity(false);
    // Half a second at 100 units a second takes the weight from 200 to 150 below the balloon. Its
    // unchanged speed shows that a slack string does not brake it.
    weight->SetVelocity({0, 100, 0});
    Steps(25);
    EXPECT_NEAR(Distance(weight->GetTransform().Position(), {0, 0, 0}), 150, 2);
    EXPECT_NEAR(weight->Velocity().y, 100, 0.5f);
}

// The bob starts level with its anchor at the full length of 200. In 0.4 s a free fall would drop
// it about 78 and leave it some 215 away, so the distance check tells a swing from a fall.
TEST_F(PhysicsJoint, AStringSwingsTheBodyRoundItsAnchor) {
    Rigidbody* anchor = Box("Anchor", {0, 0, 0});
    anchor->SetIsKinematic(true);
    Rigidbody* bob = Box("Bob", {200, 0, 0});
    auto* string = anchor->GetGameObject().AddComponent<ConfigurableJoint>();
    string->SetConnectedAnchor({0, 0, 0});  // the bob's own centre
    string->SetConnectedBody(bob);
    string->SetLinearMotion(JointMotion::Limited);
    string->SetLinearLimit(200);
    Steps(20);
    const Vector3 p = bob->GetTransform().Position();
    EXPECT_LT(p.y, -50);  // swung down rather than falling straight
    EXPECT_NEAR(Distance(p, {0, 0, 0}), 200, 3);
}

// The joint sits on the weight and outlives the hook, so it can still be asked for its connected
// body. In the 0.6 s after the hook is gone a free fall covers about 177 units.
TEST_F(PhysicsJoint, AJointWhoseBodyIsDestroyedHoldsNothing) {
    Rigidbody* hook = Box("Hook", {0, 60, 0});
    hook->SetIsKinematic(true);
    Rigidbody* weight = Box("Weight", {0, 0, 0});
    auto* joint = weight->GetGameObject().AddComponent<FixedJoint>();
    joint->SetConnectedBody(hook);
    Steps(10);
    EXPECT_NEAR(weight->GetTransform().Position().y, 0, 1);
    Destroy(&hook->GetGameObject());
    Steps(30);
    // Not pinned to the world where the hook was: it falls.
    EXPECT_LT(weight->GetTransform().Position().y, -100);
    EXPECT_EQ(joint->ConnectedBody(), nullptr);
    EXPECT_EQ(Physics::GetStats().joints, 0u);
}

TEST_F(PhysicsJoint, AJointWithoutARigidBodySaysSoAndHoldsNothing) {
    // The capture starts before the joint exists, so the warning is caught whether it comes on
    // creation or in a step.
    LogCapture log;
    GameObject* o = GameObject::Create("Post");
    o->AddComponent<FixedJoint>();
    Steps(2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "FixedJoint on Post has no rigid body to hold; it holds nothing"));
    EXPECT_EQ(Physics::GetStats().joints, 0u);
}

// The limit of 300 leaves the string slack over the 100 between the bodies, so only the collision
// can stop B at 40, two half heights. Falling through, B is held by the string about 300 below A,
// still well past -100.
TEST_F(PhysicsJoint, JoinedBodiesDoNotCollideUnlessAsked) {
    for (bool collide : {false, true}) {
        World::Reset();
        Rigidbody* a = Box("A", {0, 0, 0});
        a->SetIsKinematic(true);
        Rigidbody* b = Box("B", {0, 100, 0});
        auto* string = a->GetGameObject().AddComponent<ConfigurableJoint>();
        string->SetConnectedBody(b);
        string->SetLinearMotion(JointMotion::Limited);
        string->SetLinearLimit(300);
        string->SetEnableCollision(collide);
        Steps(60);
        // B falls onto A and rests there, or through it.
        if (collide) {
            EXPECT_NEAR(b->GetTransform().Position().y, 40, 2);
        } else {
            EXPECT_LT(b->GetTransform().Position().y, -100);
        }
    }
}
