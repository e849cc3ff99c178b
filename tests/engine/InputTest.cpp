#include "engine/Input.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

class Inputs : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
    // The phases of finger `id` over the next frames, "-" when it is not reported.
    static std::vector<int> Phases(int id, int frames, const std::vector<std::function<void()>>& before = {}) {
        std::vector<int> out;
        for (int f = 0; f < frames; ++f) {
            // A null entry, or a list shorter than the run, means that nothing is queued before
            // that frame.
            if (f < static_cast<int>(before.size()) && before[f]) before[f]();
            World::Get().Step(1.0 / 60);
            int phase = -1;
            for (const Touch& t : Input::Touches())
                if (t.fingerId == id) phase = static_cast<int>(t.phase);
            out.push_back(phase);
        }
        return out;
    }
};

// Must equal the integer values of TouchPhase, since Phases casts the enum to int.
constexpr int B = 0, M = 1, S = 2, E = 3, C = 4, none = -1;

}  // namespace

TEST_F(Inputs, TouchPhasesAsAScreenReportsThem) {
    auto phases = Phases(3, 6,
                         {[] {
                              Input::QueueFingerDown(3, {10, 10});
                          },
                          [] {
                              Input::QueueFingerMove(3, {12, 10});
                          },
                          nullptr,
                          [] {
                              Input::QueueFingerUp(3, {12, 10});
                          }});
    EXPECT_EQ(phases, (std::vector<int>{B, M, S, E, none, none}));
}

// Both events are queued before one step. The lift is held back to the next frame, so that the
// press is still seen.
TEST_F(Inputs, ALiftInTheFrameOfThePressWaitsOneFrame) {
    auto phases = Phases(1, 3, {[] {
                             Input::QueueFingerDown(1, {5, 5});
                             Input::QueueFingerUp(1, {5, 5});
                         }});
    EXPECT_EQ(phases, (std::vector<int>{B, E, none}));
    auto canceled = Phases(2, 3, {[] { Input::QueueFingerDown(2, {1, 1}); }, [] { Input::QueueFingerCancel(2); }});
    EXPECT_EQ(canceled, (std::vector<int>{B, C, none}));
}

TEST_F(Inputs, MouseActsAsFingerZeroWithoutATouchScreen) {
    Input::SetTouchSupported(false);
    auto phases = Phases(0, 4,
                         {[] {
                              Input::QueueMouseMove({100, 50});
                              Input::QueueMouseButton(0, true);
                          },
                          [] {
                              Input::QueueMouseMove({110, 50});
                          },
                          [] { Input::QueueMouseButton(0, false); }});
    EXPECT_EQ(phases, (std::vector<int>{B, M, E, none}));
    EXPECT_EQ(Input::MousePosition(), Vector2(110, 50));

    Input::SetTouchSupported(true);
    auto ignored = Phases(0, 2, {[] { Input::QueueMouseButton(0, true); }});
    EXPECT_EQ(ignored, (std::vector<int>{none, none}));
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(Inputs, KeysAreDownForOneFrame) {
    Input::QueueKey("escape", true);
    World::Get().Step(1.0 / 60);
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKey("escape"));
    // The release is likewise reported for one frame, while GetKey follows whether the key is
    // held.
    Input::QueueKey("escape", false);
    World::Get().Step(1.0 / 60);
    EXPECT_FALSE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKeyUp("escape"));
    EXPECT_FALSE(Input::GetKey("escape"));
}
