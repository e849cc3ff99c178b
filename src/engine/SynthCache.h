#pragma once

#include "engine/AudioClip.h"

#include <optional>
#include <string>

namespace engine {

/// Rendered sounds on disk: GamePaths::CacheDir()/sounds/<key>.pcm, a small header (magic,
/// rate, frame count, checksum) and the 16-bit samples. A file that is missing, of another
/// length or damaged reads as nothing, so the caller renders again and stores anew.
class SynthCache {
public:
    /// The file for `key`; empty when there is no cache folder.
    static std::string PathFor(const std::string& key);
    /// The samples stored under `key`, if they are whole and `frames` long.
    static std::optional<AudioClip::Samples> Load(const std::string& key, std::size_t frames);
    /// Writes the samples (through a temporary file, so a reader never sees half of one).
    static bool Store(const std::string& key, const AudioClip::Samples& pcm);
};

}  // namespace engine
