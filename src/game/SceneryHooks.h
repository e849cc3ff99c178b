#pragma once

#include <functional>
#include <string>

namespace hamfall {

/// What the scenery needs from the game manager and the sound manager, which own these things.
/// Those managers plug in here when they start (set the members they serve) and reset them
/// when they go; until then, and in scenes without them, the defaults below apply.
struct SceneryHooks {
    /// The high-quality scenery flag (`hqEnabled`). Default: true.
    std::function<bool()> isHqEnabled;
    /// The length of the current day in seconds (`GetDayLength`). Default: 60.
    std::function<float()> dayLength;
    /// Wipes the black mask away, then calls back (`HideBlackMask`). Default: calls back at once.
    std::function<void(std::function<void()>)> hideBlackMask;
    /// Puts the game state to `PLAYING` (the end scroller's callback). Default: nothing.
    std::function<void()> enterPlayingState;
    /// Plays a sound by id, looping or not. Default: nothing.
    std::function<void(std::string, bool)> playSound;

    /// The hooks in use; assign members to plug in.
    static SceneryHooks& Current();
    /// Every hook back to its default.
    static void Reset();

    /// The calls the scenery makes, each falling back to its default when the hook is empty.
    static bool IsHqEnabled();
    static float DayLength();
    static void HideBlackMask(std::function<void()> callback);
    static void EnterPlayingState();
    static void PlaySound(const std::string& id, bool loop);

    static constexpr float kDefaultDayLength = 60;
};

}  // namespace hamfall
