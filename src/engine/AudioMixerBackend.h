#pragma once

#include "engine/AudioBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

/// The sound device through SDL2_mixer: one mixer channel per voice (32 to begin with, more
/// when all are busy). Clips become stereo chunks once and are kept while the clip lives.
/// Pitch is done by resampling: a voice with a pitch other than 1 gets its own resampled
/// chunk, freed once its channel has finished.
class AudioMixerBackend final : public AudioBackend {
public:
    /// Opens the device; nullptr with `error` set when there is none.
    static std::unique_ptr<AudioMixerBackend> Open(std::string& error);
    ~AudioMixerBackend() override;

    AudioVoice Play(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch, bool loop) override;
    void Stop(AudioVoice voice) override;
    void SetVolume(AudioVoice voice, float volume) override;
    void Release(AudioVoice voice) override;
    void SetPaused(bool value) override;
    bool Paused() const override { return paused; }
    std::string Name() const override { return driver; }

private:
    struct ChunkData {
        std::vector<std::int16_t> frames;  // interleaved stereo
        Mix_Chunk* chunk = nullptr;
    };
    struct ClipChunk {
        std::weak_ptr<const AudioClip> clip;
        std::unique_ptr<ChunkData> data;
    };
    struct Channel {
        AudioVoice voice = kNoVoice;
        std::unique_ptr<ChunkData> pitched;  // owned by this channel's current voice
    };

    AudioMixerBackend() = default;
    static std::unique_ptr<ChunkData> MakeChunk(const AudioClip& clip, float pitch);
    static void FreeChunk(std::unique_ptr<ChunkData>& data);
    /// The mixer channel playing `voice`, or -1.
    int ChannelOf(AudioVoice voice) const;
    /// Frees resampled chunks of finished channels and chunks of clips nobody holds any more.
    void Collect();
    bool ChunkInUse(const Mix_Chunk* chunk) const;

    std::string driver;
    std::vector<Channel> channels;
    std::map<const AudioClip*, ClipChunk> chunks;
    AudioVoice lastVoice = kNoVoice;
    bool paused = false;
    bool warnedFull = false;
};

}  // namespace engine
