/*
 * Steps a sprite through the frames of a clip. Play looks the clip up in the collection's
 * AnimationLibrary and enters frame 0; Update then spends the elapsed time frame by frame through
 * EnterFrame, which sets the sprite id and fires the event. Handlers run in the middle of this and
 * may call Play or Stop, so the state is set before they are called.
 */
#include "engine/AnimatedSprite.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/SpriteCollection.h"
#include "engine/Time.h"

namespace engine {

bool AnimatedSprite::Play(std::string_view clipName) {
    const AnimationClip* found = collection ? AnimationLibrary::Of(*collection).Find(clipName) : nullptr;
    // A failed lookup returns before any state changes, so the clip now playing goes on.
    if (!found || found->frames.empty()) {
        Log::Warning("The animated sprite " + Name() + " has no clip '" + std::string(clipName) + "'");
        return false;
    }
    clip = found;
    playing = true;
    clock = 0;
    EnterFrame(0);
    return true;
}

bool AnimatedSprite::Play() {
    if (!defaultClip.empty()) return Play(defaultClip);
    if (!collection) return false;
    const auto& clips = AnimationLibrary::Of(*collection).Clips();
    return !clips.empty() && Play(clips.front().name);
}

void AnimatedSprite::Stop() { playing = false; }

void AnimatedSprite::Start() {
    // A clip started before Start runs is not replaced by the default.
    if (playAutomatically && !playing) Play();
}

void AnimatedSprite::EnterFrame(int index) {
    frame = index;
    const AnimationFrame& f = clip->frames[static_cast<std::size_t>(index)];
    spriteId = f.spriteId;
    if (f.triggerEvent && animationEventTriggered) {
        // The handler may play another clip; it then owns what happens next.
        const AnimationClip* current = clip;
        animationEventTriggered(*this, *current, index);
    }
}

void AnimatedSprite::Update() {
    if (!playing || !clip || clip->fps <= 0) return;
    clock += ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    const float frameTime = 1.0f / clip->fps;
    // At 12 fps a frame lasts about 0.083 s: an update of 0.2 s enters two frames, firing the
    // events of both, and keeps 0.033 s for the next.
    while (playing && clock >= frameTime) {
        clock -= frameTime;
        const AnimationClip* current = clip;
        const int next = frame + 1;
        if (next < static_cast<int>(current->frames.size())) {
            EnterFrame(next);
        } else if (current->wrapMode == AnimationClip::WrapMode::Loop) {
            EnterFrame(0);
        } else {
            // Cleared before the handler is called, so a Play inside it is not undone.
            playing = false;
            if (animationCompleted) animationCompleted(*this, *current);
        }
        if (clip != current) break;  // a handler started another clip
    }
}

void AnimatedSprite::ReportFields(Fields& f) const {
    Sprite::ReportFields(f);
    f("clip", clip ? clip->name : std::string())("frame", frame)("playing", playing)("defaultClip", defaultClip);
}

}  // namespace engine
