/*
 * Checks in which frame scheduled calls run, and on which component they live. Calls given a
 * caller run on that component and end with it, while the others share one host object that is
 * created on demand and survives scene loads. The tests schedule an action that records the frame
 * number, step the world by fixed amounts and compare the recorded frames. Nothing runs inside the
 * scheduling call itself, so frame 1 is the earliest possible entry.
 */
#include "util/Timer.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::World;

// Something in a scene that schedules calls on itself.
class Spawner : public engine::Component {};

// Keeps one ready caller and one record of frames, which the actions made by Note() fill. The
// expected numbers count from 0 at the start of the test body.
class TimerTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        caller = GameObject::Create("Spawner")->AddComponent<Spawner>();
    }

    static void Frames(int count, double dt = 0.25) {
        for (int i = 0; i < count; ++i) World::Get().Step(dt);
    }
    // An action that notes the frame it runs in (frame 0: inside the scheduling call).
    Timer::Action Note() {
        // The action points back at this fixture, so it must not be run once the fixture is gone.
        return [this] { calledInFrames.push_back(engine::Time::FrameCount()); };
    }

    Spawner* caller = nullptr;
    std::vector<int> calledInFrames;
};

// ---- one-shot calls --------------------------------------------------------------------------

struct OnceCase {
    const char* name;
    // A null caller selects the form without caller. It is not passed on as a null caller, which
    // would be refused.
    std::function<engine::RoutineHandle(engine::Component* caller, Timer::Action action)> schedule;
    // The frame expected to run the action, counted in steps of 0.25 s.
    int callFrame;
};
void PrintTo(const OnceCase& c, std::ostream* os) { *os << c.name; }

// Combine() yields tuples, hence the pair of case and flag; the flag says whether the caller is
// used.
class TimerOnce : public TimerTest, public ::testing::WithParamInterface<std::tuple<OnceCase, bool>> {};

TEST_P(TimerOnce, CallsOnceInALaterFrameNeverInsideTheCall) {
    const auto& [c, withCaller] = GetParam();
    engine::RoutineHandle handle = c.schedule(withCaller ? caller : nullptr, Note());
    EXPECT_TRUE(handle);
    EXPECT_TRUE(calledInFrames.empty());
    // The two sides are equal in both runs: with a caller no host may appear, and without one it
    // must exist as soon as the call returns.
    EXPECT_EQ(Timer::Host() != nullptr, !withCaller) << "only calls without caller make the shared host";
    // Eight frames go well past the latest call in frame 3, so an action that ran twice would
    // leave a second entry.
    Frames(8);
    EXPECT_EQ(calledInFrames, std::vector<int>{c.callFrame});
}

// The schedulers pick the form with or without caller, so each case runs both ways.
INSTANTIATE_TEST_SUITE_P(Timer, TimerOnce,
                         ::testing::Combine(::testing::Values(OnceCase{"InvokeZero",
                                                                       [](engine::Component* c, Timer::Action a) {
                                                                           // A wait of zero still puts the call off to the
                                                                           // first frame after scheduling.
                                                                           return c ? Timer::Invoke(c, a, 0.0f)
                                                                                    : Timer::Invoke(a, 0.0f);
                                                                       },
                                                                       1},
                                                              OnceCase{"InvokeHalfSecond",
                                                                       [](engine::Component* c, Timer::Action a) {
                                                                           // Two steps of 0.25 s make up the wait, and the call
                                                                           // comes in that second frame, not one later.
                                                                           return c ? Timer::Invoke(c, a, 0.5f)
                                                                                    : Timer::Invoke(a, 0.5f);
                                                                       },
                                                                       2},
                                                              OnceCase{"InvokeRealTime",
                                                                       [](engine::Component* c, Timer::Action a) {
                                                                           // Three steps make 0.75 s. Real time here means time
                                                                           // without the time scale; it still advances by the
                                                                           // step, not by the wall clock.
                                                                           return c ? Timer::Invoke(c, a, 0.75f, true)
                                                                                    : Timer::Invoke(a, 0.75f, true);
                                                                       },
                                                                       3},
                                                              OnceCase{"InvokeNextFrame",
                                                                       [](engine::Component* c, Timer::Action a) {
                                                                           return c ? Timer::InvokeNextFrame(c, a)
                                                                                    : Timer::InvokeNextFrame(a);
                                                                       },
                                                                       1},
                                                              OnceCase{"InvokeWhenAlreadyTrue",
                                                                       [](engine::Component* c, Timer::Action a) {
                                                                           // Even a predicate that holds at once is first asked
                                                                           // in the next frame.
                                                                           auto always = [] { return true; };
                                                                           return c ? Timer::InvokeWhen(c, a, always)
                                                                                    : Timer::InvokeWhen(a, always);
                                                                       },
                                                                       1},
                                                              OnceCase{"InvokeWhenFromFrameThree",
                                                                       [](engine::Component* c, Timer::Action a) {
                                                                           // Uses >= so that the condition stays true
                                                                           // afterwards; the single expected entry then shows
                                                                           // that the call is not repeated.
                                                                           auto fromThree = [] {
                                                                               return engine::Time::FrameCount() >= 3;
                                                                           };
                                                                           return c ? Timer::InvokeWhen(c, a, fromThree)
                                                                                    : Timer::InvokeWhen(a, fromThree);
                                                                       },
                                                                       3}),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<OnceCase, bool>>& info) {
                             // GoogleTest needs unique names, and the suffix tells the two runs of
                             // one case apart.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "OnCaller" : "OnSharedHost");
                         });

TEST_F(TimerTest, InvokeWhenTestsThePredicateOncePerFrameFromTheNextFrame) {
    // The predicate holds in frame 3 alone. The record shows that it is tested in frames 1 to 3
    // and dropped after that, and that the action runs in the very frame in which it held.
    std::vector<int> testedInFrames;
    Timer::InvokeWhen(Note(), [&] {
        testedInFrames.push_back(engine::Time::FrameCount());
        return engine::Time::FrameCount() == 3;
    });
    Frames(6);
    EXPECT_EQ(testedInFrames, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(calledInFrames, std::vector<int>{3});
}

TEST_F(TimerTest, ScaledWaitsHoldWhilePausedAndRealTimeWaitsDoNot) {
    engine::Time::SetTimeScale(0);
    int scaled = 0, real = 0;
    Timer::Invoke([&] { ++scaled; }, 0.5f, false);
    Timer::Invoke([&] { ++real; }, 0.5f, true);
    // Twenty frames are 5 s, ten times the wait. The real-time call fires once in them, while the
    // scaled one has not used up any of its wait.
    Frames(20);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);

    engine::Time::SetTimeScale(1);
    // At normal speed the full 0.5 s is still to go, which takes these two frames.
    Frames(2);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(real, 1);
}

// ---- repeating calls -------------------------------------------------------------------------

TEST_F(TimerTest, InvokeRepeatingWithoutRateCallsInEveryFrameAfterTheFirstWait) {
    engine::RoutineHandle handle = Timer::InvokeRepeating(Note(), 0.5f);
    Frames(5);
    EXPECT_EQ(calledInFrames, (std::vector<int>{2, 3, 4, 5}));

    // Repeating calls have no end of their own here, so the handle is what stops them. This form
    // is for calls on the shared host; calls on a caller are stopped with the caller passed as
    // well.
    Timer::Stop(handle);
    Frames(3);
    EXPECT_EQ(calledInFrames.size(), 4u);
}

TEST_F(TimerTest, InvokeRepeatingWithRateCallsAgainEveryRateSeconds) {
    engine::RoutineHandle handle = Timer::InvokeRepeating(caller, Note(), 0.25f, 0.5f);
    Frames(7);
    // The first wait of 0.25 s ends in frame 1 and the rate of 0.5 s adds two frames each time: 1,
    // 3, 5, 7.
    EXPECT_EQ(calledInFrames, (std::vector<int>{1, 3, 5, 7}));

    Timer::Stop(caller, handle);
    // Frames 8 to 11 would include calls in frames 9 and 11 if the stop had failed.
    Frames(4);
    EXPECT_EQ(calledInFrames.size(), 4u);
}

// ---- hosts -----------------------------------------------------------------------------------

TEST_F(TimerTest, SceneLoadsKeepSharedCallsButEndCallsOnCallersOfTheOldScene) {
    engine::SceneManager::Register("timer-a", [] { GameObject::Create("Archer")->AddComponent<Spawner>(); });
    engine::SceneManager::Register("timer-b", [] {});
    // Loaded at once, because the lookup in the next line needs the archer to exist already.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("timer-a"));
    Spawner* archer = GameObject::Find("Archer")->GetComponent<Spawner>();
    int shared = 0, onArcher = 0;
    Timer::InvokeRepeating([&] { ++shared; }, 0.0f);
    Timer::InvokeRepeating(
        archer, [&] { ++onArcher; }, 0.0f);
    Frames(2);
    ASSERT_EQ(shared, 2);
    ASSERT_EQ(onArcher, 2);

    engine::SceneManager::LoadScene("timer-b");
    Frames(1);  // the load happens at the end of this frame, after its routines ran
    Frames(3);
    // Two frames before the request, the loading frame and three frames after it make 6. The
    // archer's routine still ran in the loading frame, so it ends at 3.
    EXPECT_EQ(shared, 6);
    EXPECT_EQ(onArcher, 3);
    ASSERT_NE(Timer::Host(), nullptr);
    EXPECT_TRUE(Timer::Host()->GetGameObject().SurvivesSceneLoads());
}

TEST_F(TimerTest, DestroyedSharedHostIsMadeAnewByTheNextCall) {
    // This call is due in frame 4 and the next-frame call below in frame 1. Both are pending when
    // the host is destroyed.
    Timer::Invoke(Note(), 1.0f);
    Timer* first = Timer::Host();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Timer");
    EXPECT_EQ(Timer::Host(), first) << "calls share one host";
    Timer::InvokeNextFrame(Note());
    EXPECT_EQ(Timer::Host(), first);

    // The handle proves that the component itself is gone, not merely that Host() has forgotten
    // it.
    engine::Handle<Timer> firstHandle = first;
    engine::Destroy(&first->GetGameObject());
    Frames(1);
    EXPECT_EQ(Timer::Host(), nullptr);
    EXPECT_FALSE(firstHandle);

    // Scheduled after frame 1 with no wait, so it runs in frame 2 on a new host.
    Timer::Invoke(Note(), 0.0f);
    Timer* second = Timer::Host();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name(), "Timer");
    // Runs on to frame 7, beyond frame 4 where the first call would have been due. The single
    // entry 2 means that neither lost call moved over to the new host.
    Frames(6);
    EXPECT_EQ(calledInFrames, std::vector<int>{2}) << "the calls on the destroyed host never ran";
}

TEST_F(TimerTest, EmptyActionsAreSkippedSilently) {
    engine::LogCapture log;
    // The four calls cover each scheduler once, two on the shared host and two on the caller, and
    // all come due within the frames below.
    Timer::Invoke(Timer::Action{}, 0.0f);
    Timer::InvokeNextFrame(caller, Timer::Action{});
    Timer::InvokeWhen(Timer::Action{}, [] { return true; });
    Timer::InvokeRepeating(caller, Timer::Action{}, 0.0f, 0.25f);
    Frames(4);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TimerTest, CallerThatCannotRunRoutinesGetsNothingScheduled) {
    engine::LogCapture log;
    // An inactive object cannot run routines, so the call is refused and returns an empty handle.
    // The null caller below is refused too, and the two refusals leave two log lines.
    caller->GetGameObject().SetActive(false);
    EXPECT_FALSE(Timer::Invoke(caller, Note(), 0.0f));
    EXPECT_FALSE(Timer::InvokeNextFrame(nullptr, Note()));
    Frames(3);
    EXPECT_TRUE(calledInFrames.empty());
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(Timer::Host(), nullptr) << "a call with caller never falls back to the shared host";
}

}  // namespace
}  // namespace hamfall
