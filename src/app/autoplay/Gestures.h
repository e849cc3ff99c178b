#pragma once

#include "engine/Vector3.h"

#include <deque>
#include <string>

namespace engine {
class GameObject;
}

namespace hamfall {

/// The autoplayer's finger: taps and pulls queued as touches through the input, one step every
/// few hundredths of a second, as a person's hand makes them, in whole frames.
class Gestures {
public:
    /// The frame time the aim's lead was tuned at: a hand's pause is two of its frames.
    static constexpr float kTunedFrameTime = 1.0f / 60.0f;

    /// Frames a pause of the hand takes at this frame time (none when a frame is longer).
    static int PauseFrames(float frameTime, float pause = kPauseSeconds);
    /// Frames from the decision to a pull (or a tap) until its last touch reaches the game.
    static int PullFrames(float frameTime);
    static int TapFrames(float frameTime);
    /// How much later than at the tuned frame time a pull (a tap) reaches the game, in seconds:
    /// whole frames and a pause of at least one frame make large frames late.
    static float PullLateness(float frameTime);
    static float TapLateness(float frameTime);

    int taps = 0;
    /// What the last gesture was for, for a person reading the state.
    std::string lastAction;

    /// The active object named `name` (or its copy), nullptr when there is none or it is hidden.
    static engine::GameObject* FindActive(const std::string& name);

    /// True while a gesture is still being made.
    bool Busy() const { return !steps.empty(); }
    /// Makes the next step of the gesture when its frames have passed.
    void Run();
    void Tap(engine::Vector3 at, std::string action);
    /// Taps the active object named `name` (or its copy) if it takes touches; true when tapped.
    bool TapObject(const std::string& name);
    /// A hand's pause between the steps of a gesture, in seconds.
    static constexpr float kPauseSeconds = 2 * kTunedFrameTime;

    /// Down at `start`, through the middle, to `end`, and up there, `stepPause` seconds before
    /// each step after the first (a slower hand pauses longer).
    void Pull(engine::Vector3 start, engine::Vector3 end, std::string action, float stepPause = kPauseSeconds);

private:
    struct Step {
        float pause = 0;  // seconds the hand pauses before this step
        enum class Phase { DOWN, MOVE, UP } phase = Phase::DOWN;
        engine::Vector3 at;
    };

    std::deque<Step> steps;
    int waitFrames = 0;
};

}  // namespace hamfall
