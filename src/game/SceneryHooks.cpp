/*
 * Routes a few game queries and actions through one shared set of replaceable functions, with a
 * default answer or no action where none is set.
 */
#include "game/SceneryHooks.h"

#include <utility>

namespace hamfall {

SceneryHooks& SceneryHooks::Current() {
    static SceneryHooks hooks;
    return hooks;
}

void SceneryHooks::Reset() { Current() = SceneryHooks{}; }

bool SceneryHooks::IsHqEnabled() {
    const auto& hook = Current().isHqEnabled;
    return hook ? hook() : true;
}

float SceneryHooks::DayLength() {
    const auto& hook = Current().dayLength;
    return hook ? hook() : kDefaultDayLength;
}

// Without a hook the callback runs at once, so the caller's next step still happens. An empty
// callback is skipped, since calling an empty std::function throws.
void SceneryHooks::HideBlackMask(std::function<void()> callback) {
    const auto& hook = Current().hideBlackMask;
    if (hook) {
        hook(std::move(callback));
    } else if (callback) {
        callback();
    }
}

void SceneryHooks::EnterPlayingState() {
    if (const auto& hook = Current().enterPlayingState) hook();
}

void SceneryHooks::PlaySound(const std::string& id, bool loop) {
    if (const auto& hook = Current().playSound) hook(id, loop);
}

}  // namespace hamfall
