/*
 * Schedules deferred calls by wrapping an action in a coroutine and starting it on a component.
 * The public methods differ only in which routine they build and where it runs: RunOnHost uses a
 * shared object that is created when needed, RunOn uses the caller's component. Actions and
 * predicates are moved into the routine, which owns them until it ends. The returned handle must
 * be stopped on the same component that runs the routine.
 */
#include "util/Timer.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <utility>

namespace hamfall {

engine::Handle<Timer> Timer::instance;

void Timer::ValidateInstance() {
    // The handle tests false before first use and again once the host has been destroyed, so a new
    // host is made in either case.
    if (instance) return;
    engine::GameObject* host = engine::GameObject::Create("Timer");
    instance = host->AddComponent<Timer>();
    // Without this a scene load would destroy the host, and every pending call with it.
    engine::DontDestroyOnLoad(host);
}

engine::RoutineHandle Timer::RunOnHost(engine::Routine routine) {
    ValidateInstance();
    return instance->StartCoroutine(std::move(routine));
}

// With a null caller the routine is dropped unstarted, its action never runs, and the caller gets
// an empty handle.
engine::RoutineHandle Timer::RunOn(engine::Component* caller, engine::Routine routine) {
    if (!caller) {
        engine::Log::Error("Timer was given no caller to run on!");
        return {};
    }
    return caller->StartCoroutine(std::move(routine));
}

void Timer::Stop(engine::RoutineHandle handle) {
    // Looks the host up without creating it: with no host there is nothing to stop.
    if (Timer* host = instance.Get()) host->StopCoroutine(handle);
}

void Timer::Stop(engine::Component* caller, engine::RoutineHandle handle) {
    if (caller) caller->StopCoroutine(handle);
}

// ---- without caller --------------------------------------------------------------------------

engine::RoutineHandle Timer::Invoke(Action action, float time) {
    // The short form always waits in scaled time.
    return RunOnHost(InvokeRoutine(std::move(action), time, false));
}

engine::RoutineHandle Timer::Invoke(Action action, float time, bool realTime) {
    return RunOnHost(InvokeRoutine(std::move(action), time, realTime));
}

engine::RoutineHandle Timer::InvokeNextFrame(Action action) {
    return RunOnHost(InvokeNextFrameRoutine(std::move(action)));
}

engine::RoutineHandle Timer::InvokeWhen(Action action, Predicate predicate) {
    return RunOnHost(InvokeWhenRoutine(std::move(action), std::move(predicate)));
}

engine::RoutineHandle Timer::InvokeRepeating(Action action, float time) {
    return RunOnHost(InvokeRepeatingRoutine(std::move(action), time));
}

engine::RoutineHandle Timer::InvokeRepeating(Action action, float time, float repeatRate) {
    return RunOnHost(InvokeRepeatingRoutine(std::move(action), time, repeatRate));
}

// ---- with caller -----------------------------------------------------------------------------

engine::RoutineHandle Timer::Invoke(engine::Component* caller, Action action, float time) {
    return RunOn(caller, InvokeRoutine(std::move(action), time, false));
}

engine::RoutineHandle Timer::Invoke(engine::Component* caller, Action action, float time, bool realTime) {
    return RunOn(caller, InvokeRoutine(std::move(action), time, realTime));
}

engine::RoutineHandle Timer::InvokeNextFrame(engine::Component* caller, Action action) {
    return RunOn(caller, InvokeNextFrameRoutine(std::move(action)));
}

engine::RoutineHandle Timer::InvokeWhen(engine::Component* caller, Action action, Predicate predicate) {
    return RunOn(caller, InvokeWhenRoutine(std::move(action), std::move(predicate)));
}

engine::RoutineHandle Timer::InvokeRepeating(engine::Component* caller, Action action, float time) {
    return RunOn(caller, InvokeRepeatingRoutine(std::move(action), time));
}

engine::RoutineHandle Timer::InvokeRepeating(engine::Component* caller, Action action, float time, float repeatRate) {
    return RunOn(caller, InvokeRepeatingRoutine(std::move(action), time, repeatRate));
}

// ---- routines --------------------------------------------------------------------------------
// The one-shot routines end one frame after their action has run.

engine::Routine Timer::InvokeRoutine(Action action, float time, bool realTime) {
    if (realTime) {
        co_await engine::WaitForSecondsRealtime(time);
    } else {
        co_await engine::WaitForSeconds(time);
    }
    // Calling an empty std::function would throw, so each routine tests its action first.
    if (action) action();
    co_await engine::NextFrame();
}

engine::Routine Timer::InvokeNextFrameRoutine(Action action) {
    co_await engine::NextFrame();
    if (action) action();
    co_await engine::NextFrame();
}

engine::Routine Timer::InvokeWhenRoutine(Action action, Predicate predicate) {
    // The predicate moves into the wait, which alone evaluates it; the action runs once, after the
    // wait is over.
    co_await engine::WaitUntil(std::move(predicate));
    if (action) action();
    co_await engine::NextFrame();
}

engine::Routine Timer::InvokeRepeatingRoutine(Action action, float time) {
    co_await engine::WaitForSeconds(time);
    // The loop has no exit of its own: it goes on until the routine is stopped or its component
    // ends it.
    while (true) {
        if (action) action();
        // Giving up the frame here is essential; without it the loop would never return control to
        // the game.
        co_await engine::NextFrame();
    }
}

engine::Routine Timer::InvokeRepeatingRoutine(Action action, float time, float repeatRate) {
    co_await engine::WaitForSeconds(time);
    while (true) {
        if (action) action();
        // The next wait is requested only after the action has returned. With time 2 and
        // repeatRate 0.5 the calls come at about 2, 2.5 and 3 seconds.
        co_await engine::WaitForSeconds(repeatRate);
    }
}

void Timer::ReportFields(engine::Fields& f) const { f("instance", instance); }

}  // namespace hamfall
