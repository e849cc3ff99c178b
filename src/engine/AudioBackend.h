#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

/// One playing sound on a backend. A voice id is never reused, so a stale id names nothing.
using AudioVoice = std::uint64_t;
inline constexpr AudioVoice kNoVoice = 0;

/// Where sources send their sound: a device, or nothing at all. Sources time themselves on the
/// game's clock; the backend only makes (or pretends to make) the sound.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Starts `clip` (paused at once while the global pause is on). kNoVoice when it cannot play.
    virtual AudioVoice Play(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch, bool loop) = 0;
    /// Ends a voice; an unknown or finished one is ignored.
    virtual void Stop(AudioVoice voice) = 0;
    virtual void SetVolume(AudioVoice voice, float volume) = 0;
    /// The source's clock says a one-shot voice has run out: the backend may forget it. A device
    /// lets the last samples play rather than cut them.
    virtual void Release(AudioVoice voice) = 0;
    /// Pauses or resumes every voice, and those started while paused.
    virtual void SetPaused(bool paused) = 0;
    virtual bool Paused() const = 0;
    /// "silent" or the device's driver name, for the log.
    virtual std::string Name() const = 0;
};

}  // namespace engine
