/*
 * Checks when the engine runs the parts of a coroutine and when it drops one. A component's
 * routines push words into its trace, and each test starts them, steps the world by hand with a
 * chosen frame length, and compares the trace after each stretch. Since time moves only through
 * those steps, the results are exact frame counts. The last test uses the same stepping to count
 * fixed updates against scaled time.
 */
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class Host : public Component {
public:
    std::vector<std::string> trace;

    Routine Steps() {
        trace.push_back("first");
        co_await NextFrame();
        trace.push_back("second");
        co_await NextFrame();
        trace.push_back("third");
    }
    Routine Scaled(float seconds) {
        co_await WaitForSeconds(seconds);
        trace.push_back("scaled");
    }
    Routine Real(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        trace.push_back("real");
    }
    // The routine reads the caller's bool again after suspending, so the bool must outlive the
    // wait.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        trace.push_back("until");
    }
    Routine Inner() {
        trace.push_back("inner-begin");
        co_await NextFrame();
        trace.push_back("inner-end");
    }
    Routine Outer() {
        trace.push_back("outer-begin");
        co_await Inner();
        trace.push_back("outer-end");
    }
    // Has no end of its own, so it leaves the world only by a stop, by its host's deactivation or
    // by its destruction.
    Routine Forever() {
        for (;;) {
            trace.push_back("tick");
            co_await NextFrame();
        }
    }
};

class Routines : public ::testing::Test {
protected:
    // The reset comes before the host is made, because a reset afterwards would take the host away
    // with the old world.
    void SetUp() override {
        World::Reset();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override { World::Reset(); }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) World::Get().Step(dt);
    }
    Host* host = nullptr;
};

}  // namespace

TEST_F(Routines, FirstSegmentRunsInsideTheCallThenOneSegmentPerFrame) {
    host->StartCoroutine(host->Steps());
    EXPECT_EQ(host->trace, (std::vector<std::string>{"first"}));
    Frames(1);
    EXPECT_EQ(host->trace.back(), "second");
    Frames(1);
    EXPECT_EQ(host->trace.back(), "third");
    // The routine runs off its end in the frame that pushes "third"; the count is read one frame
    // later.
    Frames(1);
    EXPECT_EQ(World::Get().RoutineCount(), 0u) << "a finished routine is released";
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroWhileRealWaitsRun) {
    host->StartCoroutine(host->Scaled(0.25f));
    host->StartCoroutine(host->Real(0.25f));
    // Five frames of 0.1 s give 0.5 s of real time, past the 0.25 s wait, while the scaled clock
    // stands still.
    Time::SetTimeScale(0);
    Frames(5);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1);
    // Scaled time now reaches 0.2 s, still short of 0.25; the next frame makes it 0.3.
    Frames(2);
    EXPECT_TRUE(host->trace.size() == 1);
    Frames(1);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(Routines, TimedWaitsEndInTheFrameTheClockReachesThem) {
    // Zero and negative waits still cost one frame. 0.3f is stored slightly above 0.3, so an exact
    // comparison with three double steps of 0.1 would end a frame late; the row demands the third
    // frame.
    struct Case {
        float seconds;
        double dt;
        int framesBefore;  // frames that pass without the wait ending
    } cases[] = {{0.0f, 0.1, 0}, {-1.0f, 0.1, 0}, {0.3f, 0.1, 2}, {1.0f, 1.0 / 60, 59}, {0.5f, 0.02, 24}};
    for (const Case& c : cases) {
        host->trace.clear();
        host->StartCoroutine(host->Scaled(c.seconds));
        EXPECT_TRUE(host->trace.empty()) << "no wait ends inside the starting call";
        Frames(c.framesBefore, c.dt);
        EXPECT_TRUE(host->trace.empty()) << c.seconds << " s at dt " << c.dt;
        Frames(1, c.dt);
        EXPECT_EQ(host->trace.size(), 1u) << c.seconds << " s at dt " << c.dt;
    }
}

// The flag is true from the start, yet the routine must not get past its wait within the starting
// call.
TEST_F(Routines, WaitUntilTestsFromTheNextFrame) {
    bool flag = true;
    host->StartCoroutine(host->Until(&flag));
    EXPECT_TRUE(host->trace.empty());
    Frames(1);
    EXPECT_EQ(host->trace.size(), 1u);
    flag = false;
    host->trace.clear();
    host->StartCoroutine(host->Until(&flag));
    Frames(3);
    EXPECT_TRUE(host->trace.empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(host->trace.size(), 1u);
}

TEST_F(Routines, AwaitedRoutineRunsAsANestedStep) {
    host->StartCoroutine(host->Outer());
    EXPECT_EQ(host->trace, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    // One frame finishes the inner routine and resumes the outer one; the hand-back costs no extra
    // frame.
    Frames(1);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

TEST_F(Routines, StopByHandleAllOnHostDeactivationAndDestruction) {
    RoutineHandle a = host->StartCoroutine(host->Forever());
    host->StartCoroutine(host->Forever());
    EXPECT_EQ(host->trace.size(), 2u);
    host->StopCoroutine(a);
    Frames(1);
    EXPECT_EQ(host->trace.size(), 3u) << "only the other routine ticked";
    host->StopAllCoroutines();
    Frames(1);
    EXPECT_EQ(host->trace.size(), 3u);

    // The starting call itself ticks, which makes four; the frame after reactivation must add
    // nothing.
    host->StartCoroutine(host->Forever());
    host->GetGameObject().SetActive(false);
    host->GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(host->trace.size(), 4u) << "deactivation stopped it for good";

    LogCapture log;
    Log::SetEchoToStderr(false);
    host->GetGameObject().SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(host->Forever()));
    Log::SetEchoToStderr(true);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Coroutine couldn't be started because the game object 'Host' is inactive!"));
    host->GetGameObject().SetActive(true);

    // This start makes the fifth tick. A sixth would mean that the refused start above had run its
    // first segment.
    host->StartCoroutine(host->Forever());
    std::size_t ticks = host->trace.size();
    Destroy(&host->GetGameObject());
    Frames(1);
    EXPECT_EQ(World::Get().RoutineCount(), 0u);
    EXPECT_EQ(ticks, 5u);
}

TEST_F(Routines, ARoutineMayDestroyItsOwnHost) {
    struct SelfDestruct : Component {
        Routine Run() {
            co_await NextFrame();
            Destroy(&GetGameObject());
            co_await NextFrame();
            reachedAfter = true;
        }
        bool reachedAfter = false;
    };
    auto* s = GameObject::Create("Bomb")->AddComponent<SelfDestruct>();
    s->StartCoroutine(s->Run());
    Frames(3);
    // The checks go through the world, as s points into an object that is destroyed by now.
    EXPECT_EQ(GameObject::Find("Bomb"), nullptr);
    EXPECT_EQ(World::Get().RoutineCount(), 0u);
}

TEST(FixedSteps, CountPerFrameFollowsScaledTime) {
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    // The rows fit a fixed step of 0.02 s: 5 frames of 0.1 s at scale 2 make 1 s, so 50 steps.
    // Time short of a step carries over (0.07 s gives 3), and a single 1 s frame is held to 16
    // steps instead of 50.
    struct Case {
        double dt;
        float scale;
        int frames;
        int expectedSteps;
    } cases[] = {
        {0.02, 1, 10, 10}, {1.0 / 60, 1, 60, 50}, {1.0 / 30, 1, 30, 50}, {0.02, 0.5f, 10, 5},
        {0.02, 0, 100, 0}, {0.1, 2, 5, 50},       {1.0, 1, 1, 16},       {0.01, 1, 7, 3},
    };
    for (const Case& c : cases) {
        World::Reset();
        auto* counter = GameObject::Create("C")->AddComponent<Counter>();
        Time::SetTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i) World::Get().Step(c.dt);
        EXPECT_EQ(counter->fixed, c.expectedSteps) << "dt " << c.dt << " scale " << c.scale;
    }
    World::Reset();
}
