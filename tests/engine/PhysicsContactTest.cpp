// Trigger contacts: when they begin, who hears of them, depth, ignoring, sweeps of fast bodies,
// and what a contact call may do to the bodies.
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

void Steps(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(Time::kFixedStep);
}

// Static means that the object has no Rigidbody at all. Kinematic and Dynamic objects both have
// one and differ only in its kinematic flag.
enum class Kind { Static, Kinematic, Dynamic };

// Every trigger call this object's components get, as the other collider's object name.
class ContactLog : public Component {
public:
    // Appended in call order with repeats kept, so comparing the whole vector checks who was met,
    // in which order and how often.
    std::vector<std::string> others;
    // Runs after the name is recorded, so Count() read inside it already includes the call being
    // handled. Left empty, the log only records.
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        others.push_back(other.Name());
        if (onEnter) onEnter(other);
    }
    int Count() const { return static_cast<int>(others.size()); }
};

// Makes an object with a log but no collider; the test adds one with Ball or Block. Gravity is off
// on its body, so a test that sets no velocity has a body at rest, and one that wants a fall must
// turn gravity on.
GameObject* Thing(const char* name, Vector3 position, Kind kind) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform().SetPosition(position);
    if (kind != Kind::Static) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kind == Kind::Kinematic);
        rb->SetUseGravity(false);
    }
    o->AddComponent<ContactLog>();
    return o;
}

SphereCollider* Ball(GameObject* o, float radius, bool trigger) {
    auto* c = o->AddComponent<SphereCollider>();
    c->SetRadius(radius);
    c->SetTrigger(trigger);
    return c;
}

// The size is the full edge length: a block of 100 at the origin reaches from -50 to 50. Ball
// takes a radius instead, so the same number makes a sphere twice as wide.
BoxCollider* Block(GameObject* o, Vector3 size, bool trigger) {
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return c;
}

// Dereferences without a check, so the object must carry a ContactLog. Those from Thing do; an
// object made directly with GameObject::Create needs one added first.
ContactLog& LogOf(GameObject* o) { return *o->GetComponent<ContactLog>(); }

class PhysicsContact : public hamfall::testing::WorldTest {};

struct PairCase {
    const char* name;
    Kind a, b;
    bool aTrigger, bTrigger;
    int expected;  // calls on each side
};

class TriggerPairs : public PhysicsContact, public ::testing::WithParamInterface<PairCase> {};

}  // namespace

// A ball of radius 20 touches the zone while its centre is within 70 of the origin. From -300, at
// 10 units a step, it gets there after about 23 steps, stands at 0 after 30 and is out at 300
// after 60.
TEST_F(PhysicsContact, ATriggerEntersOncePerContactAndAgainAfterLeaving) {
    GameObject* zone = Thing("Zone", {0, 0, 0}, Kind::Static);
    Block(zone, {100, 100, 100}, true);
    GameObject* ball = Thing("Ball", {-300, 0, 0}, Kind::Dynamic);
    Ball(ball, 20, false);
    ball->GetComponent<Rigidbody>()->SetVelocity({500, 0, 0});

    Steps(30);  // 300 units: well inside
    EXPECT_EQ(LogOf(zone).others, std::vector<std::string>{"Ball"});
    EXPECT_EQ(LogOf(ball).others, std::vector<std::string>{"Zone"});
    Steps(30);  // through and out the other side
    EXPECT_EQ(LogOf(zone).Count(), 1);
    // From 300 the same speed backwards brings the ball to 0 again after 30 steps, which is a
    // second contact and not a continuation of the first.
    ball->GetComponent<Rigidbody>()->SetVelocity({-500, 0, 0});
    Steps(30);  // back into it
    EXPECT_EQ(LogOf(zone).Count(), 2);
    EXPECT_EQ(LogOf(ball).Count(), 2);
    // Resting inside, nothing more; taken out and put back, once more.
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    Steps(40);
    EXPECT_EQ(LogOf(zone).Count(), 2);
    // The steps between the two moves let the contact end while the ball is outside; only then
    // does putting it back count as a new one.
    ball->GetTransform().SetPosition({500, 0, 0});
    Steps(2);
    ball->GetTransform().SetPosition({0, 0, 0});
    Steps(2);
    EXPECT_EQ(LogOf(zone).Count(), 3);
}

// The sphere reaches x = 30 and the block starts at x = 20, so the two overlap by 10 from the
// start. Ten steps with one call expected also show that a lasting contact is not reported again.
TEST_P(TriggerPairs, ReportWheneverATriggerAndABodyThatMovesMeet) {
    const PairCase& c = GetParam();
    GameObject* a = Thing("A", {0, 0, 0}, c.a);
    Ball(a, 30, c.aTrigger);
    GameObject* b = Thing("B", {40, 0, 0}, c.b);
    Block(b, {40, 40, 40}, c.bTrigger);
    Steps(10);
    EXPECT_EQ(LogOf(a).Count(), c.expected);
    EXPECT_EQ(LogOf(b).Count(), c.expected);
}

// One trigger in the pair is enough, and so is one body, even a kinematic one. The two cases
// expecting 0 each lack one of these: StaticStatic has no body, SolidSolid has no trigger. The
// lambda makes each name part of the test's name, so names must be unique and hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerPairs,
    ::testing::Values(PairCase{"DynamicDynamic", Kind::Dynamic, Kind::Dynamic, true, true, 1},
                      PairCase{"KinematicDynamic", Kind::Kinematic, Kind::Dynamic, true, true, 1},
                      PairCase{"KinematicKinematic", Kind::Kinematic, Kind::Kinematic, true, true, 1},
                      PairCase{"KinematicStatic", Kind::Kinematic, Kind::Static, true, true, 1},
                      PairCase{"StaticKinematicSolid", Kind::Static, Kind::Kinematic, true, false, 1},
                      PairCase{"DynamicStaticSolid", Kind::Dynamic, Kind::Static, true, false, 1},
                      PairCase{"StaticStatic", Kind::Static, Kind::Static, true, true, 0},
                      PairCase{"SolidSolid", Kind::Dynamic, Kind::Kinematic, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The hull has a collider but no body of its own, so it belongs to the body of its parent, the
// ship. Both objects hear of the arrow, while the arrow hears once, under the name of the object
// that holds the collider.
TEST_F(PhysicsContact, BothTheColliderObjectAndTheBodyObjectHearOfIt) {
    GameObject* ship = Thing("Ship", {0, 0, 0}, Kind::Dynamic);
    GameObject* hull = GameObject::Create("Hull");
    hull->GetTransform().SetParent(&ship->GetTransform());
    hull->GetTransform().SetLocalPosition({200, 0, 0});
    hull->AddComponent<ContactLog>();
    Block(hull, {50, 50, 50}, true);
    GameObject* arrow = Thing("Arrow", {200, 0, 0}, Kind::Kinematic);
    Ball(arrow, 10, true);
    Steps(3);
    EXPECT_EQ(LogOf(hull).others, std::vector<std::string>{"Arrow"});
    EXPECT_EQ(LogOf(ship).others, std::vector<std::string>{"Arrow"});
    EXPECT_EQ(LogOf(arrow).others, std::vector<std::string>{"Hull"});
    EXPECT_EQ(hull->GetComponent<BoxCollider>()->AttachedRigidbody(), ship->GetComponent<Rigidbody>());
}

struct SweepCase {
    const char* name;
    Kind arrowKind;
    bool arrowTrigger;
    float speed;
    int stepsAway;  // steps of flight before the one that crosses the balloon
};

// The arrow's kind must not be Static, because the test sets a velocity on its Rigidbody without a
// null check.
class FastArrows : public PhysicsContact, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(FastArrows, NeverPassThroughABalloon) {
    const SweepCase& c = GetParam();
    GameObject* balloon = Thing("Balloon", {0, 0, 0}, Kind::Dynamic);
    Ball(balloon, 30, true);
    // An arrow's head, 10 across, placed so that no step leaves it touching the balloon: only a
    // sweep from each position to the next sees the hit.
    const float stepLength = c.speed * Time::kFixedStep;
    // At 4000 units a second a step is 80 long. With four steps to go the arrow starts at -360 and
    // reaches -40, its front at -35 and the balloon's edge at -30; the next step puts it at 40,
    // its back at 35. A new case needs a step longer than 75, a speed above 3750, or the arrow
    // would end that step touching the balloon.
    GameObject* arrow = Thing("Arrow", {-40 - stepLength * static_cast<float>(c.stepsAway), 0, 1}, c.arrowKind);
    Block(arrow, {10, 10, 10}, c.arrowTrigger);
    arrow->GetComponent<Rigidbody>()->SetVelocity({c.speed, 0, 0});
    // Ten steps cover the approach and the crossing as long as stepsAway is at most 9.
    Steps(10);
    EXPECT_EQ(LogOf(balloon).others, std::vector<std::string>{"Arrow"});
    EXPECT_EQ(LogOf(arrow).others, std::vector<std::string>{"Balloon"});
    EXPECT_NEAR(arrow->GetComponent<Rigidbody>()->Velocity().x, c.speed, 1);  // a trigger does not stop it
}

// The cases with 0 steps to go start right in front of the balloon, so the very first step after
// creation must already be swept.
INSTANTIATE_TEST_SUITE_P(Arrows, FastArrows,
                         ::testing::Values(SweepCase{"DynamicTrigger", Kind::Dynamic, true, 4000, 4},
                                           SweepCase{"KinematicTrigger", Kind::Kinematic, true, 4000, 4},
                                           SweepCase{"SolidIntoATriggerBalloon", Kind::Dynamic, false, 4000, 4},
                                           SweepCase{"AtTheSpeedLimit", Kind::Dynamic, true, 9000, 4},
                                           SweepCase{"InTheFirstStepOfItsFlight", Kind::Dynamic, true, 4000, 0},
                                           SweepCase{"KinematicInItsFirstStep", Kind::Kinematic, true, 4000, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both objects keep the same x and y throughout, so depth alone decides whether they touch. Their
// z extents are 60 and 5, far less than the 1500 between them.
TEST_F(PhysicsContact, ParkedFarAlongZItTouchesNothingUntilItComesBack) {
    GameObject* balloon = Thing("Balloon", {0, 0, 0}, Kind::Dynamic);
    Ball(balloon, 60, true);
    GameObject* arrow = Thing("Arrow", {0, 0, 1500}, Kind::Dynamic);
    Block(arrow, {100, 10, 10}, true);
    Steps(10);
    EXPECT_EQ(LogOf(balloon).Count(), 0);
    arrow->GetTransform().SetPosition({0, 0, 1});
    Steps(3);
    EXPECT_EQ(LogOf(balloon).Count(), 1);
    arrow->GetTransform().SetPosition({0, 0, 1500});  // the contact ends while it is parked
    Steps(3);
    arrow->GetTransform().SetPosition({0, 0, 1});
    Steps(3);
    EXPECT_EQ(LogOf(balloon).Count(), 2);
    EXPECT_EQ(LogOf(arrow).Count(), 2);
}

// The floor's top is at 10 and the crate's half height is 20, so it rests at 30. With the floor
// 1500 behind, 1.2 s of free fall at 981 takes it about 706 down from 100, well past -200.
TEST_F(PhysicsContact, SolidsMeetOnlyWithinTheirDepthToo) {
    for (float floorZ : {0.0f, 1500.0f}) {
        // Clears the floor and crate of the round before; otherwise the first floor would still
        // catch the second crate.
        World::Reset();
        GameObject* floor = Thing("Floor", {0, 0, floorZ}, Kind::Static);
        Block(floor, {1000, 20, 100}, false);
        GameObject* crate = Thing("Crate", {0, 100, 0}, Kind::Dynamic);
        Block(crate, {40, 40, 40}, false);
        crate->GetComponent<Rigidbody>()->SetUseGravity(true);
        Steps(60);
        const float y = crate->GetTransform().Position().y;
        if (floorZ == 0) {
            EXPECT_NEAR(y, 30, 3) << "lands on the floor";
        } else {
            EXPECT_LT(y, -200) << "falls past the floor behind it";
        }
    }
}

// Only the parent is moved, never the balloon itself. The second call to the arrow shows that the
// change in depth reached the child's collider, ending the contact at 500 and starting it again at
// 0.
TEST_F(PhysicsContact, MovingTheWholeFormationInDepthTakesItsPartsAlong) {
    GameObject* formation = GameObject::Create("Formation");
    GameObject* balloon = Thing("Balloon", {0, 0, 0}, Kind::Dynamic);
    balloon->GetTransform().SetParent(&formation->GetTransform());
    Ball(balloon, 40, true);
    GameObject* arrow = Thing("Arrow", {0, 0, 0}, Kind::Kinematic);
    Block(arrow, {10, 10, 10}, true);
    Steps(2);
    EXPECT_EQ(LogOf(arrow).Count(), 1);
    formation->GetTransform().SetPosition({0, 0, 500});
    Steps(2);
    formation->GetTransform().SetPosition({0, 0, 0});
    Steps(2);
    EXPECT_EQ(LogOf(arrow).Count(), 2);
}

// In 30 steps each body covers 240 units, from -100 to 140 and from 100 to -140, so they must
// cross. In the solid round the end positions prove the point, as solids make no trigger calls
// anyway; in the trigger round the empty logs do.
TEST_F(PhysicsContact, IgnoredPairsPassThroughEachOther) {
    for (bool trigger : {false, true}) {
        World::Reset();
        GameObject* left = Thing("Left", {-100, 0, 0}, Kind::Dynamic);
        GameObject* right = Thing("Right", {100, 0, 0}, Kind::Dynamic);
        auto* a = Block(left, {40, 40, 40}, trigger);
        auto* b = Block(right, {40, 40, 40}, false);
        Physics::IgnoreCollision(*a, *b);
        // Asked in the opposite order from the one it was set in, because ignoring belongs to the
        // pair and not to a direction.
        EXPECT_TRUE(Physics::GetIgnoreCollision(*b, *a));
        left->GetComponent<Rigidbody>()->SetVelocity({400, 0, 0});
        right->GetComponent<Rigidbody>()->SetVelocity({-400, 0, 0});
        Steps(30);
        EXPECT_GT(left->GetTransform().Position().x, 100) << (trigger ? "trigger" : "solid");
        EXPECT_LT(right->GetTransform().Position().x, -100);
        EXPECT_EQ(LogOf(left).Count(), 0);
        EXPECT_EQ(LogOf(right).Count(), 0);
    }
}

// The radii add up to 60 and the centres are 20 apart, so the two overlap throughout. The contact
// ends and begins through the ignore setting alone, without either body moving.
TEST_F(PhysicsContact, IgnoringATouchingPairEndsItAndUnignoringBeginsItAgain) {
    GameObject* a = Thing("A", {0, 0, 0}, Kind::Dynamic);
    GameObject* b = Thing("B", {20, 0, 0}, Kind::Dynamic);
    auto* ca = Ball(a, 30, true);
    auto* cb = Ball(b, 30, true);
    Steps(2);
    EXPECT_EQ(LogOf(a).Count(), 1);
    Physics::IgnoreCollision(*ca, *cb);
    Steps(2);
    EXPECT_EQ(Physics::GetStats().triggerPairs, 0u);
    Physics::IgnoreCollision(*ca, *cb, false);
    Steps(2);
    EXPECT_EQ(LogOf(a).Count(), 2);
}

// The balloons are 35 from the arrow, less than the 40 of both radii, and 70 from each other, more
// than their 60. Both contacts therefore begin in the same step. The test accepts either order and
// works out the survivor from the first name hit.
TEST_F(PhysicsContact, DestroyingBothBodiesInsideTheCallIsSafe) {
    GameObject* arrow = Thing("Arrow", {0, 0, 0}, Kind::Dynamic);
    Ball(arrow, 10, true);
    // Two balloons, each touching the arrow but not each other.
    GameObject* left = Thing("Left", {-35, 0, 0}, Kind::Dynamic);
    Ball(left, 30, true);
    GameObject* right = Thing("Right", {35, 0, 0}, Kind::Dynamic);
    Ball(right, 30, true);
    // Handles read as null once their object is destroyed, so the test can ask which balloon is
    // left; the raw pointers could not tell.
    Handle<GameObject> leftHandle = left, rightHandle = right;
    std::vector<std::string> hit;
    LogOf(arrow).onEnter = [&](Collider& other) {
        hit.push_back(other.Name());
        Destroy(&other.GetGameObject());
        Destroy(&other.GetGameObject());  // twice is harmless
        Destroy(arrow);
    };
    Steps(1);
    // The arrow is spent on its first balloon; its other contact is skipped, so the survivor
    // never hears of it.
    ASSERT_EQ(hit.size(), 1u);
    GameObject* survivor = hit[0] == "Left" ? rightHandle.Get() : leftHandle.Get();
    ASSERT_NE(survivor, nullptr);
    EXPECT_EQ(LogOf(survivor).Count(), 0);
    EXPECT_EQ(hit[0] == "Left" ? leftHandle.Get() : rightHandle.Get(), nullptr);
    Steps(5);
    EXPECT_EQ(Physics::GetStats().bodies, 1u);
    EXPECT_EQ(Physics::GetStats().triggerPairs, 0u);
}

// The contact begins in the first step, and the ten that follow move the ball 2 units each, which
// gives y = 20. The spark stays over 70 units from it, so the ball's single entry is the zone.
TEST_F(PhysicsContact, ACallMayMakeAndChangeBodies) {
    GameObject* zone = Thing("Zone", {0, 0, 0}, Kind::Static);
    Block(zone, {200, 200, 100}, true);
    GameObject* ball = Thing("Ball", {0, 0, 0}, Kind::Dynamic);
    Ball(ball, 20, false);
    LogOf(zone).onEnter = [&](Collider& other) {
        // The spark enters the zone too and runs this function again. Without the return, each
        // spark would make another.
        if (LogOf(zone).Count() > 1) return;
        // A new body inside the zone, away from the ball; the ball switched to kinematic.
        GameObject* spark = Thing("Spark", {60, 60, 0}, Kind::Dynamic);
        Ball(spark, 5, true);
        other.AttachedRigidbody()->SetIsKinematic(true);
        other.AttachedRigidbody()->SetVelocity({0, 100, 0});
    };
    Steps(11);
    EXPECT_EQ(LogOf(zone).others, (std::vector<std::string>{"Ball", "Spark"}));
    EXPECT_EQ(LogOf(ball).Count(), 1);  // a type change is no new contact
    EXPECT_NEAR(ball->GetTransform().Position().y, 20, 0.5f);
}

// Switching off the whole object and disabling just its collider both end the contact. Each time,
// steps are run while it is off, so that coming back counts as a new entry.
TEST_F(PhysicsContact, DeactivatedOrDisabledItLeavesAndComesBack) {
    GameObject* zone = Thing("Zone", {0, 0, 0}, Kind::Static);
    Block(zone, {200, 200, 100}, true);
    GameObject* ball = Thing("Ball", {0, 0, 0}, Kind::Dynamic);
    auto* collider = Ball(ball, 20, false);
    Steps(2);
    EXPECT_EQ(LogOf(zone).Count(), 1);
    ball->SetActive(false);
    Steps(2);
    ball->SetActive(true);
    Steps(2);
    EXPECT_EQ(LogOf(zone).Count(), 2);
    collider->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(Physics::GetStats().triggerPairs, 0u);
    collider->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(LogOf(zone).Count(), 3);
}

TEST_F(PhysicsContact, ResizingATouchingColliderIsNoNewContact) {
    GameObject* zone = Thing("Zone", {0, 0, 0}, Kind::Static);
    Block(zone, {200, 200, 100}, true);
    GameObject* ball = Thing("Ball", {0, 0, 0}, Kind::Dynamic);
    auto* collider = Ball(ball, 20, false);
    Steps(2);
    // The ball grows from 20 to 30 while well inside the zone. If the resize dropped the contact
    // and found it again, the zone would count 2.
    collider->SetRadius(30);
    Steps(3);
    EXPECT_EQ(LogOf(zone).Count(), 1);
}
