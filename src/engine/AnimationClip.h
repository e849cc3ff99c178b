#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpriteCollection;

/// One frame of a clip: a sprite of the collection, and optionally an event raised when the
/// frame is reached, carrying a text ("blinkstart", "StartTheFire").
struct AnimationFrame {
    int spriteId = -1;
    bool triggerEvent = false;
    std::string eventText;
};

/// A named run of frames at a frame rate, looping or played once.
struct AnimationClip {
    enum class WrapMode { Loop, Once };
    std::string name;
    float fps = 12;
    WrapMode wrapMode = WrapMode::Loop;
    std::vector<AnimationFrame> frames;

    /// Seconds the clip takes once through.
    float Duration() const { return fps > 0 ? static_cast<float>(frames.size()) / fps : 0; }
};

/// The clips of a sprite collection, read from `assets/<collection>/clips.json`:
/// {"clips": [{"name": "blink", "fps": 12, "wrap": "once",
///             "frames": ["pig_open", {"sprite": "pig_shut", "event": "blinkstart"}]}]}
class AnimationLibrary {
public:
    /// The collection's clips, read on first use; an empty library (and an error line) when the
    /// file is missing or bad.
    static const AnimationLibrary& Of(SpriteCollection& collection);
    static void UnloadAll();

    const AnimationClip* Find(std::string_view name) const;
    const std::vector<AnimationClip>& Clips() const { return clips; }

private:
    std::vector<AnimationClip> clips;
};

}  // namespace engine
