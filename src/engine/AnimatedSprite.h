#pragma once

#include "engine/AnimationClip.h"
#include "engine/Sprite.h"

#include <functional>

namespace engine {

/// A sprite that plays the clips of its collection. Frames advance in Update by scaled time
/// (real time with `ignoreTimeScale`); reaching a frame with an event calls
/// `animationEventTriggered`, and a clip played once calls `animationCompleted` at its end and
/// stays on its last frame.
class AnimatedSprite : public Sprite {
public:
    using EventHandler = std::function<void(AnimatedSprite&, const AnimationClip&, int frame)>;
    using CompletedHandler = std::function<void(AnimatedSprite&, const AnimationClip&)>;

    /// The clip played when the sprite starts, if `playAutomatically`.
    std::string defaultClip;
    bool playAutomatically = true;
    bool ignoreTimeScale = false;
    EventHandler animationEventTriggered;
    CompletedHandler animationCompleted;

    /// Plays a clip of the collection from its first frame; false (and a warning) when there
    /// is no such clip.
    bool Play(std::string_view clipName);
    /// Plays the default clip, or the first clip of the collection.
    bool Play();
    /// Stops on the current frame.
    void Stop();
    bool IsPlaying() const { return playing; }
    bool IsPlaying(std::string_view clipName) const { return playing && clip && clip->name == clipName; }
    /// The clip last played (also once it has stopped), nullptr before any.
    const AnimationClip* CurrentClip() const { return clip; }
    int CurrentFrame() const { return frame; }

    void Start() override;
    void Update() override;
    void ReportFields(Fields& f) const override;

private:
    void EnterFrame(int index);

    const AnimationClip* clip = nullptr;
    int frame = 0;
    float clock = 0;  // seconds into the current frame
    bool playing = false;
};

}  // namespace engine
