#pragma once

#include "engine/AudioClip.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SynthRecipe;

/// The sound synthesiser: renders a recipe (see SynthRecipe and SynthLayer) to samples. The
/// same recipe always renders the same samples. Loops come out seamless: events that ring past
/// the end wrap round to the start, and layers that sound throughout are cross-faded there.
class Synth {
public:
    /// Bumped whenever a change makes the same recipe sound different, so old caches go unused.
    static constexpr int kVersion = 2;

    /// Samples from -1 to 1 at `sampleRate` (lower rates render faster, for checks).
    static std::vector<float> Render(const SynthRecipe& recipe, int sampleRate = AudioClip::kSampleRate);
    static AudioClip::Samples ToPcm(const std::vector<float>& samples);
    /// The cache key of a recipe: a hash of its text and the renderer's version.
    static std::string CacheKey(const nlohmann::json& recipe);
    /// A clip named `name` whose length comes from the recipe; it is rendered on first use,
    /// through the disk cache. Throws std::runtime_error when the recipe is bad.
    static std::shared_ptr<const AudioClip> MakeClip(std::string name, const nlohmann::json& recipe);
};

}  // namespace engine
