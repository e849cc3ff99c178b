/*
 * Plays one clip at a time on the current backend and decides by its own clock when the sound is
 * over. Play starts a voice and notes the frame, Update adds up time and releases the voice at the
 * end, and Stop ends it early.
 */
#include "engine/AudioSource.h"

#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>

namespace engine {

AudioSource::~AudioSource() {
    if (AudioVoice v = LiveVoice()) Audio::Backend().Stop(v);
}

// Each backend numbers its voices from 1 again, so an id kept from an earlier one could name
// someone else's sound.
AudioVoice AudioSource::LiveVoice() const { return voiceGeneration == Audio::Generation() ? voice : kNoVoice; }

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    if (AudioVoice live = LiveVoice()) Audio::Backend().SetVolume(live, volume);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> value) {
    Stop();
    clip = std::move(value);
}

const std::string& AudioSource::ClipName() const {
    static const std::string none;
    return clip ? clip->Name() : none;
}

double AudioSource::ClipLength() const { return clip ? clip->Length() : 0.0; }

void AudioSource::Play() {
    Stop();
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("Cannot play " + clip->Name() + " on the inactive object " + Name());
        return;
    }
    // Even if the backend returns kNoVoice, the source counts as playing and runs its full time.
    voice = Audio::Backend().Play(clip, volume, pitch, loop);
    voiceGeneration = Audio::Generation();
    playing = true;
    elapsed = 0;
    // Started inside a frame: that frame's time was spent before the sound began.
    startFrame = Time::FrameCount();
}

void AudioSource::Stop() {
    if (AudioVoice live = LiveVoice()) Audio::Backend().Stop(live);
    voice = kNoVoice;
    playing = false;
}

void AudioSource::Update() {
    if (!playing || Audio::Paused() || Time::FrameCount() == startFrame) return;
    elapsed += Time::UnscaledDeltaTime();
    // A 3 s clip at pitch 1.5 takes 2 s. When looping, an elapsed time of 5.2 s then wraps to 1.2.
    const double pass = ClipLength() / std::max(0.01, static_cast<double>(pitch));
    if (loop) {
        if (pass > 0 && elapsed >= pass) elapsed -= pass * static_cast<double>(static_cast<long long>(elapsed / pass));
        return;
    }
    if (elapsed >= pass) {
        if (AudioVoice live = LiveVoice()) Audio::Backend().Release(live);
        voice = kNoVoice;
        playing = false;
    }
}

void AudioSource::ReportFields(Fields& f) const {
    f("clip", ClipName())("volume", volume)("pitch", pitch)("loop", loop)("playing", playing);
}

}  // namespace engine
