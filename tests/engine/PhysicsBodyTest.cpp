// Rigid bodies: gravity, forces, kinematic motion, teleports, deactivation, and the
// simulation's reset between worlds.
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Ray.h"
#include "engine/RaycastHit.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A step is 0.02 seconds, so 50 steps make one second; the expected distances below rest on this.
constexpr float kDt = Time::kFixedStep;
// The size of the default downward gravity, in world units per second squared.
constexpr float kGravity = 981;

// Frames of exactly one fixed step each.
void Steps(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(kDt);
}

// Makes an object with a sphere collider and a dynamic body. The simulation takes it up at the
// next step, so tests can still change its settings after this returns.
Rigidbody* Body(const char* name, Vector3 position, float radius = 20) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform().SetPosition(position);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    return o->AddComponent<Rigidbody>();
}

// Adds nothing to WorldTest; it gives the tests their group name and ForceModes a base.
class Rigidbodies : public hamfall::testing::WorldTest {};

}  // namespace

TEST_F(Rigidbodies, FallsHalfGTSquaredUnderGravity) {
    Rigidbody* rb = Body("Stone", {0, 1000, 0});
    const int steps = 50;  // one second
    Steps(steps);
    const float t = steps * kDt;
    const float fall = 1000 - rb->GetTransform().Position().y;
    // Box2D's semi-implicit Euler runs ahead of the exact fall by half a step's worth of speed.
    EXPECT_NEAR(fall, 0.5f * kGravity * t * t, 0.5f * kGravity * t * kDt + 0.5f);
    EXPECT_NEAR(rb->Velocity().y, -kGravity * t, 0.5f);
    EXPECT_FLOAT_EQ(rb->GetTransform().Position().z, 0);
}

TEST_F(Rigidbodies, GravityIsAWorldSettingAndSwitchesOffPerBody) {
    Physics::SetGravity({0, -200, 0});
    Rigidbody* falling = Body("Falling", {0, 0, 0});
    Rigidbody* floating = Body("Floating", {500, 0, 0});
    floating->SetUseGravity(false);
    Steps(25);
    // 25 steps are half a second: -200 × 0.5 = -100.
    EXPECT_NEAR(falling->Velocity().y, -200 * 25 * kDt, 0.05f);
    EXPECT_FLOAT_EQ(floating->GetTransform().Position().y, 0);
}

TEST_F(Rigidbodies, ResetStartsAFreshSimulation) {
    Physics::SetGravity({0, 50, 0});
    Body("Before", {0, 0, 0});
    Steps(2);
    World::Reset();
    // The body made before the reset must be gone from the simulation, not just its object from
    // the world.
    EXPECT_EQ(Physics::GetStats().bodies, 0u);
    Rigidbody* rb = Body("After", {0, 0, 0});
    Steps(10);
    // The upward gravity of 50 set above must not outlive the reset. Ten steps at -981 give about
    // -196, well past the bound of -90.
    EXPECT_FLOAT_EQ(Physics::Gravity().y, -981);
    EXPECT_LT(rb->Velocity().y, -90);  // falls under the default gravity, stepped by the new hook
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float input;
    float expectedVelocity;  // after one step, mass 2, no gravity
};

// Takes the fixture from Rigidbodies and only the parameter access from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ForceModes : public Rigidbodies, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeTheVelocityAsTheirUnitsSay) {
    const ForceCase& c = GetParam();
    Rigidbody* rb = Body("Pushed", {0, 0, 0}, 80);  // the collider's size does not change the mass
    rb->SetUseGravity(false);
    rb->SetMass(2);
    Steps(1);  // the body exists
    rb->AddForce({c.input, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, c.expectedVelocity, 1e-3f) << c.name;
    Steps(1);  // a force lasts one step, an impulse is spent at once
    EXPECT_NEAR(rb->Velocity().x, c.expectedVelocity, 1e-3f) << c.name;
}

// With mass 2 and a step of 0.02: a force of 1000 gives 1000 / 2 × 0.02 = 10, an acceleration 1000
// × 0.02 = 20, an impulse 1000 / 2 = 500, and a velocity change the full 1000. The last argument
// names each case, so the names must hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{"force", ForceMode::Force, 1000, 1000 / 2.0f * kDt},
                                           ForceCase{"acceleration", ForceMode::Acceleration, 1000, 1000 * kDt},
                                           ForceCase{"impulse", ForceMode::Impulse, 1000, 500},
                                           ForceCase{"velocityChange", ForceMode::VelocityChange, 1000, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rigidbodies, ForcesAddedBeforeTheFirstStepAreKept) {
    Rigidbody* rb = Body("Early", {0, 0, 0});
    rb->SetUseGravity(false);
    // Velocity, force and spin are all set before any step has run, and the first step must apply
    // them together: the added 5 goes to y and leaves the 10 in x alone.
    rb->SetVelocity({10, 0, 0});
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    rb->SetAngularVelocity({0, 0, 90});
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, 10, 1e-3f);
    EXPECT_NEAR(rb->Velocity().y, 5, 1e-3f);
    EXPECT_NEAR(rb->AngularVelocity().z, 90, 0.2f);  // less a little angular drag
    // Angles are in degrees: 90 a second for 0.02 seconds turns it by 1.8.
    EXPECT_NEAR(rb->GetTransform().EulerAngles().z, 90 * kDt, 1e-2f);
}

TEST_F(Rigidbodies, TorqueTurnsItAndFreezingRotationHoldsIt) {
    Rigidbody* free = Body("Free", {0, 0, 0});
    Rigidbody* held = Body("Held", {300, 0, 0});
    for (Rigidbody* rb : {free, held}) rb->SetUseGravity(false);
    held->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
    Steps(1);
    free->AddTorque({0, 0, 360}, ForceMode::VelocityChange);
    held->AddTorque({0, 0, 360}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_NEAR(free->AngularVelocity().z, 360, 10);  // a little angular drag
    // Ten steps at 360 degrees a second would be 72 degrees; the bound of 60 leaves room for
    // angular drag.
    EXPECT_GT(free->Rotation(), 60);
    EXPECT_FLOAT_EQ(held->Rotation(), 0);
}

TEST_F(Rigidbodies, DragSlowsItDown) {
    Rigidbody* rb = Body("Dragged", {0, 0, 0});
    rb->SetUseGravity(false);
    rb->SetDrag(2);
    rb->SetVelocity({100, 0, 0});
    Steps(50);
    // v × (1 / (1 + 2 × dt)) per step.
    EXPECT_NEAR(rb->Velocity().x, 100 * std::pow(1 / (1 + 2 * kDt), 50), 0.5f);
}

TEST_F(Rigidbodies, KinematicBodiesKeepTheirVelocityAndIgnoreForces) {
    Rigidbody* rb = Body("Lift", {0, 0, 0});
    rb->SetIsKinematic(true);
    rb->SetVelocity({0, 100, 0});
    Steps(1);
    // Large enough to show at once if it were applied; the body still covers 100 × 0.2 = 20 units
    // over its ten steps.
    rb->AddForce({0, -1e6f, 0});
    Steps(9);
    EXPECT_NEAR(rb->GetTransform().Position().y, 100 * 10 * kDt, 1e-2f);
    // Made dynamic, gravity takes it.
    rb->SetIsKinematic(false);
    Steps(10);
    EXPECT_LT(rb->Velocity().y, 0);
}

TEST_F(Rigidbodies, MovePositionTakesAKinematicBodyThereInOneStep) {
    Rigidbody* rb = Body("Mover", {0, 0, 0});
    rb->SetIsKinematic(true);
    Steps(1);
    // A move is only a request: position and angle are reached during the next step, through a
    // velocity that covers the distance in 0.02 seconds.
    rb->MovePosition({150, 50, 0});
    rb->MoveRotation(30);
    Steps(1);
    EXPECT_NEAR(rb->GetTransform().Position().x, 150, 1e-2f);
    EXPECT_NEAR(rb->GetTransform().Position().y, 50, 1e-2f);
    EXPECT_NEAR(rb->Rotation(), 30, 1e-2f);
    Steps(3);  // and stays: the move lent it a velocity for one step only
    EXPECT_NEAR(rb->GetTransform().Position().x, 150, 1e-2f);
    // Farther than a step can carry anything, it jumps.
    rb->MovePosition({2000, 50, 0});
    // 1850 units in one step would need a speed of 92500 units a second.
    Steps(1);
    EXPECT_NEAR(rb->GetTransform().Position().x, 2000, 1e-2f);
}

TEST_F(Rigidbodies, ATransformSetByCodeTeleportsTheBodyKeepingItsVelocity) {
    Rigidbody* rb = Body("Jumper", {0, 0, 0});
    rb->SetUseGravity(false);
    rb->SetVelocity({100, 0, 0});
    Steps(5);
    // The new place is taken over before the step moves the body, so x ends at 1000 + 100 × 0.02 =
    // 1002. The simulation is flat and leaves z at 7.
    rb->GetTransform().SetPosition({1000, 500, 7});
    rb->GetTransform().SetEulerAngles({0, 0, 45});
    Steps(1);
    EXPECT_NEAR(rb->GetTransform().Position().x, 1002, 1e-2f);
    EXPECT_NEAR(rb->GetTransform().Position().y, 500, 1e-2f);
    EXPECT_FLOAT_EQ(rb->GetTransform().Position().z, 7);
    EXPECT_NEAR(rb->Rotation(), 45, 1e-2f);
    EXPECT_NEAR(rb->Velocity().x, 100, 1e-3f);
}

TEST_F(Rigidbodies, FollowsThroughAMovedAndTurnedParent) {
    GameObject* parent = GameObject::Create("Formation");
    parent->GetTransform().SetPosition({500, 500, -40});
    parent->GetTransform().SetEulerAngles({0, 0, 90});
    Rigidbody* rb = Body("Balloon", {0, 0, 0});
    rb->GetTransform().SetParent(&parent->GetTransform(), false);
    // The parent's quarter turn maps local (100, 0) to (0, 100), which is added to its position.
    rb->GetTransform().SetLocalPosition({100, 0, 0});  // world (500, 600)
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 50, 0});  // world units, not the parent's
    Steps(10);
    const Vector3 p = rb->GetTransform().Position();
    EXPECT_NEAR(p.x, 500, 1e-2f);
    // Ten steps at 50 add 10 to 600. Were the velocity taken in the parent's axes, x would change
    // and y would not.
    EXPECT_NEAR(p.y, 610, 1e-2f);
    EXPECT_NEAR(p.z, -40, 1e-4f);
    // Moving the parent by code carries the body along.
    parent->GetTransform().SetPosition({0, 500, -40});
    Steps(1);
    EXPECT_NEAR(rb->GetTransform().Position().x, 0, 1e-2f);
    // Only the parent's x was changed, so y just gains one more step of 50 × 0.02 = 1.
    EXPECT_NEAR(rb->GetTransform().Position().y, 611, 1e-2f);
}

TEST_F(Rigidbodies, DeactivatedItLeavesTheSimulationAndComesBackAsItWas) {
    Rigidbody* rb = Body("Sleeper", {0, 0, 0});
    rb->SetUseGravity(false);
    rb->SetVelocity({100, 0, 0});
    Steps(5);
    rb->GetGameObject().SetActive(false);
    Steps(20);
    // Five steps at 100 make 10 units; the 20 steps spent inactive add nothing.
    EXPECT_NEAR(rb->GetTransform().Position().x, 10, 1e-2f);
    rb->GetGameObject().SetActive(true);
    Steps(5);
    // Five more steps bring it to 20 without the velocity being set again.
    EXPECT_NEAR(rb->GetTransform().Position().x, 20, 1e-2f);
    EXPECT_NEAR(rb->Velocity().x, 100, 1e-3f);
}

TEST_F(Rigidbodies, MassIsTheSettingWhateverTheShapes) {
    Rigidbody* small = Body("Small", {0, 0, 0}, 5);
    Rigidbody* large = Body("Large", {500, 0, 0}, 200);
    small->SetMass(3);
    large->SetMass(3);
    Steps(1);
    EXPECT_FLOAT_EQ(small->Mass(), 3);
    // At equal mass the inertia of a disc grows with the square of its radius: 200 against 5 is 40
    // times the radius and 1600 times the inertia.
    EXPECT_GT(large->Inertia(), small->Inertia() * 100);  // the shapes still shape the inertia
    small->SetCenterOfMass({10, 0, 0});
    EXPECT_NEAR(small->CenterOfMass().x, 10, 1e-3f);
    // The body sits unturned at the origin, so the local and the world centre agree.
    EXPECT_NEAR(small->WorldCenterOfMass().x, 10, 1e-2f);
}

TEST_F(Rigidbodies, RigidbodyOfFindsTheNearestBodyUpTheChain) {
    Rigidbody* rb = Body("Pig", {0, 0, 0});
    GameObject* child = GameObject::Create("Treasure");
    child->GetTransform().SetParent(&rb->GetTransform());
    GameObject* loose = GameObject::Create("Loose");
    // Covers a body on the parent, a body on the object itself, and no body up the chain, which
    // gives null.
    EXPECT_EQ(Rigidbody::Of(*child), rb);
    EXPECT_EQ(Rigidbody::Of(rb->GetGameObject()), rb);
    EXPECT_EQ(Rigidbody::Of(*loose), nullptr);
}

TEST_F(Rigidbodies, AddedToAnObjectWithACollider_TheColliderMovesWithIt) {
    // A treasure riding on its pig gets a body of its own and is thrown off.
    Rigidbody* pig = Body("Pig", {0, 0, 0});
    pig->SetUseGravity(false);
    GameObject* treasure = GameObject::Create("Treasure");
    treasure->GetTransform().SetParent(&pig->GetTransform());
    treasure->GetTransform().SetLocalPosition({0, 50, 0});
    treasure->AddComponent<BoxCollider>()->SetSize({20, 20, 20});
    Steps(2);
    // With no body of its own, the collider belongs to the nearest one above it, the pig's.
    EXPECT_EQ(treasure->GetComponent<BoxCollider>()->AttachedRigidbody(), pig);
    // Added while still a child, then detached, all between two steps; the next step must see the
    // collider on its new body.
    auto* own = treasure->AddComponent<Rigidbody>();
    own->SetVelocity({-450, 1500, 0});
    treasure->GetTransform().SetParent(nullptr);
    Steps(1);
    EXPECT_EQ(treasure->GetComponent<BoxCollider>()->AttachedRigidbody(), own);
    // One step at -450 is 9 units to the left, while the pig must not be pushed by the throw.
    EXPECT_LT(treasure->GetTransform().Position().x, -8);
    EXPECT_FLOAT_EQ(pig->GetTransform().Position().x, 0);
    EXPECT_EQ(Physics::GetStats().bodies, 2u);
}

// A collider left out of the simulation is passed through, still answers rays, and joins the
// simulation again when switched back.
TEST_F(Rigidbodies, AnUnsimulatedColliderIsPassedThroughAndStillHitByRays) {
    struct Case {
        bool simulatedAtStart, simulatedAfter;
        bool stopped;
    };
    // The last case switches the collider on after a step has run without it, so it has to join a
    // running simulation.
    const Case cases[] = {{true, true, true}, {false, false, false}, {false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.simulatedAtStart) + " then " + std::to_string(c.simulatedAfter));
        // Clears the floor and stone of the case before, which would otherwise still be in the
        // way.
        World::Reset();
        GameObject* floor = GameObject::Create("Floor");
        auto* box = floor->AddComponent<BoxCollider>();
        box->SetSize({400, 20, 40});
        box->SetSimulated(c.simulatedAtStart);
        Steps(1);
        box->SetSimulated(c.simulatedAfter);
        Rigidbody* rb = Body("Stone", {0, 100, 0});
        Steps(60);
        // The floor's top is at 10, so a stopped stone of radius 20 rests near 30. In 1.2 seconds
        // a free one falls about 700 units from 100, far below zero, so the sign of y tells the
        // two apart.
        EXPECT_EQ(rb->GetTransform().Position().y > 0, c.stopped) << rb->GetTransform().Position().y;
        RaycastHit hit;
        // The ray runs along z, through the 40 units of depth that the flat simulation does not
        // use, and must hit in all three cases.
        EXPECT_TRUE(box->Raycast(Ray{{0, 0, -500}, {0, 0, 1}}, 1000, hit));
    }
}
