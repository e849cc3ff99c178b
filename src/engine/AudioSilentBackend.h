#pragma once

#include "engine/AudioBackend.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

/// No device: keeps what would be playing, so tests and headless runs can read it back.
class AudioSilentBackend final : public AudioBackend {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
    };

    AudioVoice Play(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch, bool loop) override;
    void Stop(AudioVoice voice) override;
    void SetVolume(AudioVoice voice, float volume) override;
    void Release(AudioVoice voice) override { Stop(voice); }
    void SetPaused(bool value) override { paused = value; }
    bool Paused() const override { return paused; }
    std::string Name() const override { return "silent"; }

    /// The voices started and neither stopped nor run out, by id.
    const std::map<AudioVoice, Voice>& Voices() const { return voices; }
    /// The voice, or nullptr when it is not there.
    const Voice* Find(AudioVoice voice) const;

private:
    std::map<AudioVoice, Voice> voices;
    AudioVoice lastVoice = kNoVoice;
    bool paused = false;
};

}  // namespace engine
