/*
 * Checks components that run on a repeating clock: Loop moves an object between two positions,
 * Pulse scales it between two sizes, and BurstLooping lets off copies of a template on a steady
 * beat. Loop and Pulse turn elapsed time into a fraction of the cycle, pass it through a curve and
 * blend from start to end by the result. Both can follow game time, which stops at time scale 0,
 * or real time, which doesn't. Frames are mostly a quarter of a second, so that cycle fractions
 * and beats fall exactly on a frame.
 */
#include "game/BurstLooping.h"
#include "game/Loop.h"
#include "game/Pulse.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::World;

void Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) World::Get().Step(dt);
}

// Compares each axis to within a thousandth. The text tells apart the several checks that one test
// makes.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// A clock setting and whether the component should advance under it. Only game time at scale 0
// stands still; real time runs on at the same scale.
struct MoverCase {
    const char* name;
    bool realtime;
    float timeScale;
    bool moves;
};

// Shared by the Loop and Pulse tests, so each of them runs with every clock case.
class SceneryMoverClockTest : public testing::WorldTest, public ::testing::WithParamInterface<MoverCase> {};

// A two-second cycle over four quarter-second frames is half a cycle: at the top of the default
// curve, the end position.
TEST_P(SceneryMoverClockTest, LoopReachesItsEndPositionMidCycle) {
    GameObject* bird = GameObject::Create("Bird");
    auto* loop = bird->AddComponent<Loop>();
    loop->Initialize(GetParam().realtime, false, 2, {100, 200, 0}, {100, 300, 0});
    ExpectNear(bird->GetTransform().Position(), {100, 200, 0}, "Initialize restarts at the start");
    engine::Time::SetTimeScale(GetParam().timeScale);
    Frames(4, 0.25);
    if (GetParam().moves) {
        // timePassed is a fraction of the cycle, not seconds: four quarters make 1 second, which
        // is half of the 2-second cycle.
        EXPECT_NEAR(loop->timePassed, 0.5f, 1e-5f);
        ExpectNear(bird->GetTransform().Position(), {100, 300, 0}, "mid-cycle");
        Frames(2, 0.25);
        // Two more frames bring the fraction to 0.75, where the default curve is back down to one
        // half: 200 + 100 × 0.5 = 250.
        ExpectNear(bird->GetTransform().Position(), {100, 250, 0}, "three quarters: half way back");
        Frames(2, 0.25);
        ExpectNear(bird->GetTransform().Position(), {100, 200, 0}, "a whole cycle");
    } else {
        // A paused clock must leave the fraction itself at 0, not just the position, or the bird
        // would jump when time resumes.
        EXPECT_FLOAT_EQ(loop->timePassed, 0);
        ExpectNear(bird->GetTransform().Position(), {100, 200, 0}, "frozen");
    }
}

TEST_P(SceneryMoverClockTest, PulseReachesItsEndScaleMidCycle) {
    GameObject* flash = GameObject::Create("Flash");
    auto* pulse = flash->AddComponent<Pulse>();
    pulse->Initialize(GetParam().realtime, 1, {1, 1, 1}, {2, 3, 1});
    engine::Time::SetTimeScale(GetParam().timeScale);
    // The cycle lasts 1 second here, so two frames already reach the middle.
    Frames(2, 0.25);
    if (GetParam().moves) {
        ExpectNear(flash->GetTransform().LocalScale(), {2, 3, 1}, "mid-cycle");
        Frames(1, 0.25);
        // The curve gives one half again, applied to each axis on its own: x is 1 + 1 × 0.5 = 1.5,
        // y is 1 + 2 × 0.5 = 2, and z has equal ends and stays at 1.
        ExpectNear(flash->GetTransform().LocalScale(), {1.5f, 2, 1}, "three quarters");
    } else {
        ExpectNear(flash->GetTransform().LocalScale(), {1, 1, 1}, "frozen");
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, SceneryMoverClockTest,
                         ::testing::Values(MoverCase{"GameTime", false, 1, true},
                                           MoverCase{"GameTimePaused", false, 0, false},
                                           MoverCase{"RealTimePaused", true, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class SceneryMoversTest : public testing::WorldTest {};

TEST_F(SceneryMoversTest, LoopInLocalSpaceMovesUnderItsParent) {
    GameObject* parent = GameObject::Create("Dragon");
    parent->GetTransform().SetPosition({1000, 500, 0});
    GameObject* child = GameObject::Create("Body");
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    auto* loop = child->AddComponent<Loop>();
    // The fields are set directly instead of through Initialize, which works because no frame has
    // run yet.
    loop->localSpace = true;
    loop->cycleTime = 1;
    loop->startPosition = {0, 0, 0};
    loop->endPosition = {0, 40, 0};
    Frames(1, 0.25);  // starts (back to the start), then a quarter cycle
    // A quarter through the cycle the default curve stands at one half, so the child is 40 × 0.5 =
    // 20 above its start.
    ExpectNear(child->GetTransform().LocalPosition(), {0, 20, 0}, "the default curve at a quarter");
    ExpectNear(child->GetTransform().Position(), {1000, 520, 0}, "world follows the parent");
}

TEST_F(SceneryMoversTest, AGivenCurveReplacesTheDefault) {
    GameObject* o = GameObject::Create("Sign");
    auto* loop = o->AddComponent<Loop>();
    loop->Initialize(engine::AnimationCurve::Linear(0, 0, 1, 1), false, false, 1, {0, 0, 0}, {100, 0, 0});
    Frames(1, 0.25);
    // The default curve would give 50 here, so 25 shows that the given one is used.
    ExpectNear(o->GetTransform().Position(), {25, 0, 0}, "linear, not eased");
    // Values of the curve outside 0..1 are clamped.
    loop->Initialize(engine::AnimationCurve::Linear(0, -1, 1, 3), false, false, 1, {0, 0, 0}, {100, 0, 0});
    // Initialize has put the clock back to 0, so the fraction is 0.1 and the curve gives −1 + 4 ×
    // 0.1 = −0.6, which counts as 0.
    Frames(1, 0.1);
    ExpectNear(o->GetTransform().Position(), {0, 0, 0}, "below 0");
    // Now the fraction is 0.7 and the curve gives −1 + 4 × 0.7 = 1.8, which counts as 1.
    Frames(2, 0.3);
    ExpectNear(o->GetTransform().Position(), {100, 0, 0}, "above 1");
}

TEST_F(SceneryMoversTest, RestartGoesBackToTheStart) {
    GameObject* o = GameObject::Create("Flash");
    auto* pulse = o->AddComponent<Pulse>();
    pulse->Initialize(false, 1, {1, 1, 1}, {3, 3, 1});
    Frames(1, 0.25);
    // No frame follows, so Restart itself must put the starting scale back.
    pulse->Restart();
    EXPECT_FLOAT_EQ(pulse->timePassed, 0);
    ExpectNear(o->GetTransform().LocalScale(), {1, 1, 1}, "restarted");
}

// Sets up a lantern that bursts into sparkles, and counts the sparkles present in the world.
class SceneryBurstLoopingTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Resources::Register("Test/Sparkle", [] { return GameObject::Create("Sparkle"); });
    }
    // Counts copies only: the template is named without "(Clone)". Objects already destroyed may
    // still be in the world's list and are skipped.
    static int Sparkles() {
        int n = 0;
        for (const auto& o : World::Get().Objects())
            if (o->Name() == "Sparkle(Clone)" && !o->IsDestroyed()) ++n;
        return n;
    }
    // Returns the component and hands its object out through host, since the tests need one or the
    // other. No frame is stepped here, so a caller can still change the settings before the first
    // burst.
    BurstLooping* MakeEmitter(GameObject*& host) {
        host = GameObject::Create("Lantern");
        host->GetTransform().SetPosition({500, 600, 10});
        auto* b = host->AddComponent<BurstLooping>();
        b->FXLoop = engine::Resources::Load("Test/Sparkle");
        // Equal bounds leave nothing to chance: the beat is exactly 1 second.
        b->intervalMin = b->intervalMax = 1;
        b->positionFactor = 20;
        b->killtime = 1.5f;
        return b;
    }
};

TEST_F(SceneryBurstLoopingTest, BurstsAtOnceThenEveryIntervalNearItsPlace) {
    GameObject* host = nullptr;
    MakeEmitter(host);
    Frames(1, 0.25);
    ASSERT_EQ(Sparkles(), 1) << "at once when it starts";
    for (const auto& o : World::Get().Objects()) {
        // The world also holds the lantern, which has to be left out of the distance check.
        if (o->Name() != "Sparkle(Clone)") continue;
        const Vector3 p = o->GetTransform().Position();
        EXPECT_LE(std::abs(p.x - 500), 20);
        EXPECT_LE(std::abs(p.y - 600), 20);
        EXPECT_LE(std::abs(p.z - 10), 20);
    }
    Frames(4, 0.25);  // 1.25 s: the second
    EXPECT_EQ(Sparkles(), 2);
    // The first sparkle came at 0.25 s and goes at 1.75 s. The second came at 1.25 s and is still
    // there, and the third isn't due until 2.25 s, so one is left.
    Frames(3, 0.25);  // 2 s: the first went after its 1.5 s
    EXPECT_EQ(Sparkles(), 1);
}

TEST_F(SceneryBurstLoopingTest, BurstsOnlyWhileActive) {
    GameObject* host = nullptr;
    // A long life keeps sparkles from vanishing during the test, so the count changes only through
    // new bursts.
    MakeEmitter(host)->killtime = 100;
    Frames(1, 0.25);
    ASSERT_EQ(Sparkles(), 1);
    host->SetActive(false);
    // Three seconds pass, with beats at 1.25, 2.25 and 3.25 s that must add nothing.
    Frames(12, 0.25);
    EXPECT_EQ(Sparkles(), 1) << "the beat goes on, nothing is let off";
    host->SetActive(true);
    // One more second holds just the beat at 4.25 s. Making up for the missed ones would give more
    // than two sparkles.
    Frames(4, 0.25);
    EXPECT_EQ(Sparkles(), 2) << "lets off again on the same beat";
}

TEST_F(SceneryBurstLoopingTest, TheIntervalIsPickedOnceInItsRange) {
    GameObject* host = nullptr;
    BurstLooping* b = MakeEmitter(host);
    // The range has to be widened before the first frame, as the interval is read right after it.
    b->intervalMin = 2;
    b->intervalMax = 3;
    Frames(1, 0.25);
    EXPECT_GE(b->Interval(), 2);
    EXPECT_LE(b->Interval(), 3);
}

TEST_F(SceneryBurstLoopingTest, StopsWithItsObject) {
    GameObject* host = nullptr;
    MakeEmitter(host)->killtime = 100;
    Frames(1, 0.25);
    engine::Destroy(host);
    // Three more bursts would fit in this time. The count staying at 1 shows that the beat has
    // ended and also that the sparkle already let off outlives its lantern.
    Frames(12, 0.25);
    EXPECT_EQ(Sparkles(), 1);
}

}  // namespace
}  // namespace hamfall
