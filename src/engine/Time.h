#pragma once

namespace engine {

/// The clocks of the game, read anywhere. The world advances them once per frame; headless
/// runs feed them a virtual frame time, so every run is repeatable.
class Time {
public:
    /// Scaled time of the current frame (inside a fixed step: the fixed step).
    static float DeltaTime() { return clock.inFixedStep ? kFixedStep : clock.deltaTime; }
    /// Real time of the current frame, ignoring the time scale.
    static float UnscaledDeltaTime() { return clock.unscaledDeltaTime; }
    static float FixedDeltaTime() { return kFixedStep; }
    static float TimeScale();
    static void SetTimeScale(float scale);
    /// Scaled seconds since start-up (inside a fixed step: the fixed time).
    static float ScaledTime();
    /// Real seconds since start-up, as of the current frame.
    static float UnscaledTime();
    static float RealtimeSinceStartup();
    static float TimeSinceLevelLoad();
    static float FixedTime();
    static int FrameCount();
    static bool InFixedTimeStep();

    static constexpr float kFixedStep = 0.02f;
    /// No frame counts more scaled time than this, so a long stall runs at most 16 fixed steps.
    static constexpr float kMaximumDeltaTime = 0.3333333f;

    // Driven by the world only.
    struct Clock {
        double time = 0, unscaledTime = 0, fixedTime = 0, levelLoadTime = 0;
        double fixedAccumulator = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        int frameCount = 0;
        bool inFixedStep = false;
    };
    static Clock& State() { return clock; }
    static void Reset();

private:
    // Read on every frame call of every component: kept inline and in one place.
    static Clock clock;
};

inline Time::Clock Time::clock{};

}  // namespace engine
