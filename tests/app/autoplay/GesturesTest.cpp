// The autoplayer's hand at any frame time: a pull is made in about the same time, and the aim
// leads a target by as long as the pull really takes to reach the game.
#include "app/autoplay/AutoPlayPolicy.h"
#include "app/autoplay/Gestures.h"
#include "engine/Input.h"
#include "engine/World.h"

#include <gtest/gtest.h>

namespace hamfall {
namespace {

using engine::Input;
using engine::TouchPhase;
using engine::World;

class GesturesTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }

    // Frames from the decision's frame until the frame in which the lift is seen, made as the
    // autoplayer makes it: the hand's step first in every frame, the decision after it.
    static int FramesToLift(double frameTime, bool pull) {
        Gestures hand;
        World::Get().Step(frameTime);
        if (pull)
            hand.Pull({100, 100, 0}, {300, 300, 0}, "pull");
        else
            hand.Tap({100, 100, 0}, "tap");
        for (int frame = 1; frame < 100; ++frame) {
            World::Get().Step(frameTime);
            for (const engine::Touch& t : Input::Touches())
                if (t.phase == TouchPhase::Ended) return frame;
            hand.Run();
        }
        return -1;
    }
};

TEST_F(GesturesTest, AHandTakesItsTimeAtAnyFrameTimeAndTheLeadKnowsIt) {
    const double tuned = Gestures::kTunedFrameTime;
    const int tunedPull = FramesToLift(tuned, true), tunedTap = FramesToLift(tuned, false);
    ASSERT_EQ(tunedPull, Gestures::PullFrames(Gestures::kTunedFrameTime));
    ASSERT_EQ(tunedTap, Gestures::TapFrames(Gestures::kTunedFrameTime));
    for (const double dt : {1.0 / 60, 1.0 / 30, 0.05, 0.1, 0.2}) {
        SCOPED_TRACE(dt);
        const float frameTime = static_cast<float>(dt);
        const int pull = FramesToLift(dt, true), tap = FramesToLift(dt, false);
        EXPECT_EQ(pull, Gestures::PullFrames(frameTime));
        EXPECT_EQ(tap, Gestures::TapFrames(frameTime));
        // A hand's pauses are time, not frames: large frames pause for one frame or none, so a
        // pull of four steps never takes more than five frames past the tuned time.
        EXPECT_LE(pull * dt, tunedPull * tuned + 5 * dt);
        // What the pull reaches the game later than at the tuned frame time is what the aim adds
        // to its lead (nothing at the tuned frame time itself).
        EXPECT_NEAR(Gestures::PullLateness(frameTime), pull * dt - tunedPull * tuned, 1e-4);
        EXPECT_NEAR(Gestures::TapLateness(frameTime), tap * dt - tunedTap * tuned, 1e-4);
    }
    EXPECT_EQ(Gestures::PullLateness(Gestures::kTunedFrameTime), 0.0f);
    EXPECT_EQ(Gestures::TapLateness(Gestures::kTunedFrameTime), 0.0f);
}

}  // namespace
}  // namespace hamfall
