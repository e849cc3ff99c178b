/*
 * Keeps rendered samples in one file per key and hands them back only after they pass each check.
 * Load and Store both start from PathFor, whose empty result means there is no cache folder; Load
 * then reports a miss and Store returns false. Store fills a uniquely named temporary file and
 * renames it into place, while Load tests size, header and checksum in that order. Header and
 * samples are written as they lie in memory, so a file suits machines of the same byte order.
 */
#include "engine/SynthCache.h"

#include "engine/GamePaths.h"
#include "engine/Log.h"

#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr std::array<char, 8> kMagic = {'H', 'F', 'S', 'N', 'D', 'P', 'C', 'M'};

struct Header {
    std::array<char, 8> magic = kMagic;
    std::uint32_t sampleRate = AudioClip::kSampleRate;
    std::uint32_t frames = 0;
    std::uint64_t checksum = 0;
};
// The fields take 8 + 4 + 4 + 8 bytes with no padding, so the struct can be written and read as
// raw bytes.
static_assert(sizeof(Header) == 24);

// 64-bit FNV-1a over the sample bytes; an empty clip gives the starting value.
std::uint64_t Checksum(const AudioClip::Samples& pcm) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(pcm.data());
    for (std::size_t i = 0; i < pcm.size() * sizeof(std::int16_t); ++i) {
        h ^= bytes[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

// The sound exporter renders (and so loads and stores) on worker threads, and the cache folder
// is found lazily on first use: that first lookup, and every read of it, is serialised here.
std::string CacheFolder() {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    return GamePaths::CacheDir();
}

}  // namespace

std::string SynthCache::PathFor(const std::string& key) {
    const std::string dir = CacheFolder();
    if (dir.empty()) return {};
    return (fs::path(dir) / "sounds" / (key + ".pcm")).string();
}

std::optional<AudioClip::Samples> SynthCache::Load(const std::string& key, std::size_t frames) {
    const std::string path = PathFor(key);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    // A file that does not open is an ordinary miss and is not logged.
    if (!in) return std::nullopt;
    Header h;
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // The size is tested before the sample buffer is allocated: 1000 frames need exactly 24 + 2000
    // bytes. The header is read midway through this chain, so the field tests must stay after it.
    if (ec || size != sizeof(Header) + frames * sizeof(std::int16_t) ||
        !in.read(reinterpret_cast<char*>(&h), sizeof h) || h.magic != kMagic ||
        h.sampleRate != AudioClip::kSampleRate || h.frames != frames) {
        Log::Info("The cached sound " + path + " is damaged; rendering it again");
        return std::nullopt;
    }
    AudioClip::Samples pcm(frames);
    if (!in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(frames * sizeof(std::int16_t))) ||
        Checksum(pcm) != h.checksum) {
        Log::Info("The cached sound " + path + " is damaged; rendering it again");
        return std::nullopt;
    }
    return pcm;
}

bool SynthCache::Store(const std::string& key, const AudioClip::Samples& pcm) {
    const std::string path = PathFor(key);
    if (path.empty()) return false;
    // The result of creating the folder is not tested here; if it failed, opening the stream fails
    // and the flush test reports it.
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // Unique per writer: two clips may share a recipe, and the exporter renders in parallel.
    static std::atomic<unsigned> serial{0};
    // The process id keeps programs apart, the serial keeps threads of one program apart.
    const std::string temporary =
        path + ".part" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1));
    {
        // The inner block closes the stream before the rename. Stream errors stick, so the one
        // flush test also covers the open and both writes.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        Header h;
        h.frames = static_cast<std::uint32_t>(pcm.size());
        h.checksum = Checksum(pcm);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(pcm.data()),
                  static_cast<std::streamsize>(pcm.size() * sizeof(std::int16_t)));
        if (!out.flush()) {
            Log::Warning("Cannot write the sound cache file " + temporary);
            fs::remove(temporary, ec);
            return false;
        }
    }
    // The temporary file lies in the same folder, so this replaces an older file in one step; of
    // two writers, the last one wins.
    fs::rename(temporary, path, ec);
    if (ec) {
        Log::Warning("Cannot write the sound cache file " + path + ": " + ec.message());
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
