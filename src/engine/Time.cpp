/*
 * Reads and resets the one shared clock, whose times are kept as doubles and narrowed to float
 * only when returned.
 */
#include "engine/Time.h"

namespace engine {

// Also puts the time scale back to 1 and clears the fixed-step flag, since both live in the clock.
void Time::Reset() { State() = Clock{}; }

float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0 ? 0 : scale; }
float Time::ScaledTime() {
    const Clock& c = State();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float Time::UnscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::RealtimeSinceStartup() { return static_cast<float>(State().unscaledTime); }
float Time::TimeSinceLevelLoad() { return static_cast<float>(State().time - State().levelLoadTime); }
float Time::FixedTime() { return static_cast<float>(State().fixedTime); }
int Time::FrameCount() { return State().frameCount; }
bool Time::InFixedTimeStep() { return State().inFixedStep; }

}  // namespace engine
