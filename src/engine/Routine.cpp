/*
 * Passes control between coroutine frames by symmetric transfer and keeps the shared RoutineState
 * up to date with the frame to resume and what it waits for. Awaiting a routine makes the child
 * the leaf, and the child's end makes its parent the leaf again. A WaitAwaiter fills in the wait
 * and hands control back to whoever resumed the routine.
 */
#include "engine/Routine.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <exception>

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.state->leaf = p.continuation;
        return p.continuation;
    }
    // Without a continuation this is the outermost routine, so the whole run is over; its frame
    // stays suspended until its owner destroys it.
    p.state->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    // No exception crosses a frame: the routine ends here and the game goes on.
    try {
        // Rethrowing lets the handlers tell the type apart. A parent awaiting this routine then
        // continues as if it had returned normally.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine ended with an error: ") + e.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown error");
    }
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    child.state->leaf = handle;
    return handle;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineState* s = h.promise().state;
    s->wait = std::move(wait);
    s->leaf = h;
    s->waitFrame = Time::FrameCount();
}

namespace {
detail::WaitAwaiter Timed(RoutineWait::Kind kind, double now, float seconds) {
    RoutineWait w;
    w.kind = kind;
    // An absolute clock value: 2.5 seconds asked for at 10 gives 12.5.
    w.until = now + seconds;
    return {std::move(w)};
}
}  // namespace

detail::WaitAwaiter NextFrame() { return {RoutineWait{}}; }

detail::WaitAwaiter WaitForSeconds(float seconds) {
    return Timed(RoutineWait::Kind::ScaledSeconds, Time::State().time, seconds);
}

detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return Timed(RoutineWait::Kind::RealSeconds, Time::State().unscaledTime, seconds);
}

detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

}  // namespace engine
