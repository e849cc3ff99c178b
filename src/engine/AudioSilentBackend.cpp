/*
 * Records each started voice under a rising id and forgets it on Stop, without timing anything
 * itself: a one-shot voice stays listed until its source releases or stops it.
 */
#include "engine/AudioSilentBackend.h"

namespace engine {

AudioVoice AudioSilentBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch,
                                    bool loop) {
    if (!clip) return kNoVoice;
    AudioVoice id = ++lastVoice;
    voices[id] = Voice{clip, volume, pitch, loop};
    return id;
}

void AudioSilentBackend::Stop(AudioVoice voice) { voices.erase(voice); }

void AudioSilentBackend::SetVolume(AudioVoice voice, float volume) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.volume = volume;
}

const AudioSilentBackend::Voice* AudioSilentBackend::Find(AudioVoice voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second;
}

}  // namespace engine
