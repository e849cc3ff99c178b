/*
 * Plays clips through SDL_mixer, with the index in channels equal to the mixer's channel number.
 * Play first collects chunks no longer needed, then takes a cached chunk for normal pitch or
 * resamples a new one, and records a fresh voice id on the channel it got. Other calls find the
 * channel again by that id. The mixer reads sample memory owned here, so a chunk's frames must
 * live as long as a channel may play them.
 */
#include "engine/AudioMixerBackend.h"

#include "engine/AudioClip.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;

}  // namespace

std::unique_ptr<AudioMixerBackend> AudioMixerBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No changes allowed: SDL converts to the hardware's format, so chunks are always ours.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioMixerBackend> backend(new AudioMixerBackend());
    const char* name = SDL_GetCurrentAudioDriver();
    backend->driver = name ? name : "SDL";
    // Sized by what the mixer reports as allocated, so that each channel number it returns has an
    // entry here.
    backend->channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)));
    return backend;
}

AudioMixerBackend::~AudioMixerBackend() {
    // Playback stops before the chunks are freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (Channel& c : channels) FreeChunk(c.pitched);
    for (auto& [clip, entry] : chunks) FreeChunk(entry.data);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioMixerBackend::ChunkData> AudioMixerBackend::MakeChunk(const AudioClip& clip, float pitch) {
    const AudioClip::Samples& pcm = clip.Pcm();
    auto data = std::make_unique<ChunkData>();
    if (std::fabs(pitch - 1.0f) < 1e-3f) {
        data->frames.resize(pcm.size() * 2);
        for (std::size_t i = 0; i < pcm.size(); ++i) data->frames[2 * i] = data->frames[2 * i + 1] = pcm[i];
    } else {
        // Linear interpolation is plenty for the small bends games use.
        const double step = std::clamp(static_cast<double>(pitch), 0.05, 20.0);
        // A higher pitch steps faster through the samples and gives fewer frames: 44100 samples at
        // pitch 2 become 22050. At pitch 1.5, frame 3 reads position 4.5, halfway between samples
        // 4 and 5. Past the end, the last sample is repeated.
        const auto count = static_cast<std::size_t>(static_cast<double>(pcm.size()) / step);
        data->frames.resize(count * 2);
        for (std::size_t i = 0; i < count; ++i) {
            const double at = static_cast<double>(i) * step;
            const auto j = static_cast<std::size_t>(at);
            const double f = at - static_cast<double>(j);
            const double a = pcm[std::min(j, pcm.size() - 1)];
            const double b = pcm[std::min(j + 1, pcm.size() - 1)];
            const auto v = static_cast<std::int16_t>(std::lround(a + (b - a) * f));
            data->frames[2 * i] = data->frames[2 * i + 1] = v;
        }
    }
    // An empty clip still gets one silent stereo frame, so there is memory to hand to the mixer.
    if (data->frames.empty()) data->frames.assign(2, 0);
    // The mixer keeps a pointer to these frames rather than a copy, so the vector must not be
    // resized or freed while the chunk exists.
    data->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(data->frames.data()),
                                    static_cast<Uint32>(data->frames.size() * sizeof(std::int16_t)));
    if (!data->chunk) return nullptr;
    return data;
}

void AudioMixerBackend::FreeChunk(std::unique_ptr<ChunkData>& data) {
    if (data && data->chunk) Mix_FreeChunk(data->chunk);  // quick-loaded: the frames stay ours
    data.reset();
}

bool AudioMixerBackend::ChunkInUse(const Mix_Chunk* chunk) const {
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const int ch = static_cast<int>(i);
        // The mixer can still report a channel's last chunk after it has finished, so the channel
        // must also be playing.
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return true;
    }
    return false;
}

void AudioMixerBackend::Collect() {
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (channels[i].pitched && !Mix_Playing(static_cast<int>(i))) FreeChunk(channels[i].pitched);
    }
    for (auto it = chunks.begin(); it != chunks.end();) {
        // A clip can die while a released voice is still sounding; its chunk then waits for a
        // later Collect.
        if (it->second.clip.expired() && !(it->second.data && ChunkInUse(it->second.data->chunk))) {
            FreeChunk(it->second.data);
            it = chunks.erase(it);
        } else {
            ++it;
        }
    }
}

AudioVoice AudioMixerBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch, bool loop) {
    if (!clip) return kNoVoice;
    Collect();
    std::unique_ptr<ChunkData> pitched;
    Mix_Chunk* chunk = nullptr;
    if (std::fabs(pitch - 1.0f) < 1e-3f) {
        ClipChunk& entry = chunks[clip.get()];
        // The map is keyed by address, and a new clip may be created where a dead one used to be.
        // The expired weak pointer reveals that, and the chunk is made anew.
        if (!entry.data || entry.clip.expired()) {
            FreeChunk(entry.data);
            entry.clip = clip;
            entry.data = MakeChunk(*clip, 1.0f);
        }
        if (entry.data) chunk = entry.data->chunk;
    } else {
        pitched = MakeChunk(*clip, pitch);
        if (pitched) chunk = pitched->chunk;
    }
    if (!chunk) {
        Log::Warning("Cannot play the sound " + clip->Name() + ": " + Mix_GetError());
        return kNoVoice;
    }
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Channels double when all are busy, from 32 through 64 and 128 to 256. Beyond that the sound
    // is dropped, with a single warning per backend.
    if (ch < 0 && static_cast<int>(channels.size()) < kMostChannels) {
        channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(channels.size()) * 2)));
        ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (ch < 0) {
        if (!warnedFull) Log::Warning("Every sound channel is busy; some sounds are left out");
        warnedFull = true;
        if (pitched) FreeChunk(pitched);
        return kNoVoice;
    }
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // Pausing all channels affects only those active at that moment, so a later voice has to be
    // paused by itself.
    if (paused) Mix_Pause(ch);
    Channel& c = channels[static_cast<std::size_t>(ch)];
    // A voice that ended after Collect ran may have left its resampled chunk on this channel.
    FreeChunk(c.pitched);
    c.pitched = std::move(pitched);
    c.voice = ++lastVoice;
    return c.voice;
}

int AudioMixerBackend::ChannelOf(AudioVoice voice) const {
    // Idle channels carry kNoVoice as well, so searching for it would match one of them.
    if (voice == kNoVoice) return -1;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (channels[i].voice == voice) return static_cast<int>(i);
    }
    return -1;
}

void AudioMixerBackend::Stop(AudioVoice voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channels[static_cast<std::size_t>(ch)].voice = kNoVoice;
    FreeChunk(channels[static_cast<std::size_t>(ch)].pitched);
}

void AudioMixerBackend::SetVolume(AudioVoice voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void AudioMixerBackend::Release(AudioVoice voice) {
    // The channel plays out its last few samples by itself; it is only no longer ours to stop.
    const int ch = ChannelOf(voice);
    if (ch >= 0) channels[static_cast<std::size_t>(ch)].voice = kNoVoice;
}

void AudioMixerBackend::SetPaused(bool value) {
    paused = value;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

}  // namespace engine
