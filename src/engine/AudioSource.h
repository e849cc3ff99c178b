#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {

/// A sound source on a game object: one clip, volume, pitch and loop. Without a sound device
/// (headless runs, tests) it keeps its state silently, so the state can be read back.
class AudioSource : public Component {
public:
    float Volume() const { return volume; }
    void SetVolume(float v) { volume = v < 0 ? 0 : (v > 1 ? 1 : v); }
    float Pitch() const { return pitch; }
    void SetPitch(float p) { pitch = p; }
    bool Loop() const { return loop; }
    void SetLoop(bool l) { loop = l; }
    const std::string& Clip() const { return clip; }
    void SetClip(std::string id) { clip = std::move(id); }

    void Play() { playing = !clip.empty(); }
    void Stop() { playing = false; }
    bool IsPlaying() const { return playing; }

    void OnDisable() override { playing = false; }
    void ReportFields(Fields& f) const override;

private:
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playing = false;
};

} // namespace engine
