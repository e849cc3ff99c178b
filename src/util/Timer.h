#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <functional>

namespace hamfall {

/// Deferred calls. Each call exists twice:
/// - without a caller it runs on the shared host, an object named "Timer" made on first use
///   that survives scene loads, so the call outlives whatever scheduled it;
/// - with a caller it runs on that component and ends with it (deactivated, destroyed, or its
///   scene unloaded), which is what most gameplay code wants.
///
/// Actions always run inside a later frame's routine pass, never inside the call that
/// schedules them; an empty action is skipped. Anything an action captures that may go away
/// should be held as an engine::Handle and checked.
///
/// Stopping: `Timer::Stop(handle)` for calls on the shared host, `Timer::Stop(caller, handle)`
/// (the same as `caller->StopCoroutine(handle)`) for calls with a caller.
class Timer : public engine::Component {
public:
    using Action = std::function<void()>;
    using Predicate = std::function<bool()>;

    /// Calls `action` after `time` seconds of scaled time (≤ 0: next frame).
    static engine::RoutineHandle Invoke(Action action, float time);
    /// As above; with `realTime` the wait runs in real time, also while the game is paused.
    static engine::RoutineHandle Invoke(Action action, float time, bool realTime);
    static engine::RoutineHandle InvokeNextFrame(Action action);
    /// Tests `predicate` once per frame from the next frame on; calls in the first frame it holds.
    static engine::RoutineHandle InvokeWhen(Action action, Predicate predicate);
    /// Waits `time` scaled seconds, then calls `action` in every frame until stopped.
    static engine::RoutineHandle InvokeRepeating(Action action, float time);
    /// Waits `time` scaled seconds, calls, then calls again every `repeatRate` scaled seconds.
    static engine::RoutineHandle InvokeRepeating(Action action, float time, float repeatRate);

    static engine::RoutineHandle Invoke(engine::Component* caller, Action action, float time);
    static engine::RoutineHandle Invoke(engine::Component* caller, Action action, float time, bool realTime);
    static engine::RoutineHandle InvokeNextFrame(engine::Component* caller, Action action);
    static engine::RoutineHandle InvokeWhen(engine::Component* caller, Action action, Predicate predicate);
    static engine::RoutineHandle InvokeRepeating(engine::Component* caller, Action action, float time);
    static engine::RoutineHandle InvokeRepeating(engine::Component* caller, Action action, float time,
                                                 float repeatRate);

    /// Stops a call that runs on the shared host; unknown or finished ones are ignored.
    static void Stop(engine::RoutineHandle handle);
    /// Stops a call that runs on `caller`.
    static void Stop(engine::Component* caller, engine::RoutineHandle handle);
    /// The shared host, or nullptr while there is none (it is made by the first call without caller).
    static Timer* Host() { return instance.Get(); }

    void ReportFields(engine::Fields& f) const override;

private:
    /// Makes the shared host if there is none (or it was destroyed).
    static void ValidateInstance();
    static engine::RoutineHandle RunOnHost(engine::Routine routine);
    static engine::RoutineHandle RunOn(engine::Component* caller, engine::Routine routine);

    static engine::Routine InvokeRoutine(Action action, float time, bool realTime);
    static engine::Routine InvokeNextFrameRoutine(Action action);
    static engine::Routine InvokeWhenRoutine(Action action, Predicate predicate);
    static engine::Routine InvokeRepeatingRoutine(Action action, float time);
    static engine::Routine InvokeRepeatingRoutine(Action action, float time, float repeatRate);

    static engine::Handle<Timer> instance;
};

}  // namespace hamfall
