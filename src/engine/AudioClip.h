#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// A named piece of sound: 16-bit mono PCM at 44100 Hz. Its length is known up front; the
/// samples are made by a render function on first use and then kept, so a clip that is never
/// heard is never rendered. Sources hold clips as `std::shared_ptr<const AudioClip>`.
///
/// Mono because the game places no sound left or right: it halves render time, memory and
/// cache size, and the device copies the one channel to both speakers.
class AudioClip {
public:
    using Samples = std::vector<std::int16_t>;
    using Renderer = std::function<Samples()>;

    static constexpr int kSampleRate = 44100;

    /// A clip of `length` seconds whose samples `render` makes when first asked for.
    AudioClip(std::string name, double length, Renderer render);
    /// A clip of ready samples.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, Samples samples);

    const std::string& Name() const { return name; }
    /// Seconds, known without rendering.
    double Length() const { return length; }
    /// Sample frames the clip has: its length at 44100 Hz.
    std::size_t FrameCount() const { return frameCount; }
    /// The samples, rendered on the first call (exactly FrameCount() of them). Thread-safe.
    const Samples& Pcm() const;
    bool IsRendered() const;

private:
    std::string name;
    double length;
    std::size_t frameCount;
    Renderer render;
    mutable std::once_flag once;
    mutable Samples pcm;
    mutable std::atomic<bool> rendered{false};
};

}  // namespace engine
