#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

/// A resumable routine: a C++20 coroutine that returns `Routine` and waits with
/// `co_await NextFrame()`, `WaitForSeconds(s)`, `WaitForSecondsRealtime(s)`, `WaitUntil(pred)`
/// or another `Routine` (which then runs as a step of this one).
///
/// Start it with `Component::StartCoroutine`, which runs it at once up to its first wait.
/// @warning Parameters are copied into the routine, but a lambda's captures are not: write
/// routines as member or free functions taking their inputs by value, and re-resolve handles
/// after every wait.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle = std::exchange(o.handle, nullptr);
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    // Awaiting a routine inside another runs it as a nested step.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    /// Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() { return std::exchange(handle, nullptr); }

private:
    explicit Routine(Handle h) : handle(h) {}
    void Destroy() {
        if (handle) handle.destroy();
        handle = nullptr;
    }
    Handle handle;
};

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Until };
    Kind kind = Kind::NextFrame;
    double until = 0;                 // clock value at which a timed wait ends
    std::function<bool()> predicate;  // for Kind::Until
};

/// The scheduler's record of one started routine.
struct RoutineState {
    std::uint64_t id = 0;
    Component* host = nullptr;
    Routine::Handle top;           // owned: the routine that was started
    std::coroutine_handle<> leaf;  // the innermost routine, where it waits
    RoutineWait wait;
    int waitFrame = 0;  // frame in which the wait began; no wait ends in it
    bool finished = false;
    bool stopped = false;
    bool running = false;
};

/// Names a started routine, for stopping it. Empty when the routine could not start.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits until the next frame's routine pass.
detail::WaitAwaiter NextFrame();
/// Waits `seconds` of scaled game time (frozen while the time scale is 0). Zero or less waits
/// for the next frame.
detail::WaitAwaiter WaitForSeconds(float seconds);
/// Waits `seconds` of real time, which runs while the game is paused.
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
/// Tests `predicate` once per frame, from the next frame on, and goes on in the first frame it holds.
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);

}  // namespace engine
