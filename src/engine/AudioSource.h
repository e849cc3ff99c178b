#pragma once

#include "engine/AudioBackend.h"
#include "engine/Component.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

/// A sound source on a game object: one clip, volume, pitch and loop. It keeps its own clock
/// (real time, standing still under the global pause), so a one-shot stops being "playing" when
/// its clip has run out, on the virtual clock of headless runs too.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    float Volume() const { return volume; }
    /// Clamped to 0..1; reaches a playing voice at once.
    void SetVolume(float v);
    float Pitch() const { return pitch; }
    /// Applies from the next Play.
    void SetPitch(float p) { pitch = p; }
    bool Loop() const { return loop; }
    /// Applies from the next Play.
    void SetLoop(bool l) { loop = l; }
    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }
    /// Sets the clip to play; stops what plays now.
    void SetClip(std::shared_ptr<const AudioClip> value);
    /// The clip's name, empty without one.
    const std::string& ClipName() const;
    /// The clip's length in seconds (0 without a clip).
    double ClipLength() const;
    /// Seconds played of the current pass.
    double PlayedTime() const { return elapsed; }

    /// Plays the clip from its start (again, if it was playing). Nothing without a clip or on an
    /// inactive object.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }

    void Update() override;
    void OnDisable() override { Stop(); }
    void ReportFields(Fields& f) const override;

private:
    /// The voice, if it still belongs to the backend in use.
    AudioVoice LiveVoice() const;

    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playing = false;
    double elapsed = 0;
    int startFrame = -1;
    AudioVoice voice = kNoVoice;
    std::uint64_t voiceGeneration = 0;
};

}  // namespace engine
