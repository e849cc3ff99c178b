/*
 * Writes a 44-byte RIFF header and then the samples, each number low byte first whatever the
 * machine's own byte order. Sizes are computed up front from the sample count, so the file is
 * written in one pass.
 */
#include "engine/WavWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

void Put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
}

void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

}  // namespace

bool WavWriter::Write(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate, int channels,
                      std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = std::strerror(errno);
        return false;
    }
    // `samples` counts the values of all channels together, so the channel count does not enter
    // here.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto blockAlign = static_cast<std::uint16_t>(channels * 2);
    out.write("RIFF", 4);
    // Everything after this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header, then
    // the data.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 48000 Hz stereo has 4-byte blocks, hence 192000.
    Put32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    // Buffered writes may fail only when flushed, so one check here covers them all.
    if (!out.flush()) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine
