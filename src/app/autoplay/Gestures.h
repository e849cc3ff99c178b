#pragma once

#include "engine/Vector3.h"

#include <deque>
#include <string>

namespace engine {
class GameObject;
}

namespace hamfall {

/// The autoplayer's finger: taps and pulls queued as touches through the input, one step every
/// few frames, as a person's hand makes them.
class Gestures {
public:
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
    /// Down at `start`, through the middle, to `end`, and up there, `stepFrames` frames a step.
    void Pull(engine::Vector3 start, engine::Vector3 end, std::string action, int stepFrames = 2);

private:
    struct Step {
        int frames = 1;  // frames to wait before this step
        enum class Phase { DOWN, MOVE, UP } phase = Phase::DOWN;
        engine::Vector3 at;
    };

    std::deque<Step> steps;
    int waitFrames = 0;
};

}  // namespace hamfall
