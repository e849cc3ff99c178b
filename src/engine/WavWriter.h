#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Writes 16-bit PCM WAV files (mono, or interleaved with more channels).
class WavWriter {
public:
    /// False when the file cannot be written; `error` then says why.
    static bool Write(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate, int channels,
                      std::string& error);
};

}  // namespace engine
