#pragma once

#include "engine/SynthLayer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace engine {

/// A parsed sound recipe: its length (known without rendering), whether it loops, and every
/// layer sounding laid out in time, including the notes of its sequence.
///
/// Fields: length (seconds; a loop needs it or a sequence), loop, level (peak, 0..1), seed,
/// crossfade (seconds, loops), echo {delay, feedback, mix, damp}, layers [...], sequence
/// {tempo, beatsPerBar, bars, instruments {name: {layers, gate, gain, transpose}}, tracks
/// [{instrument, notes | pattern, step, note, gain, transpose, repeat, at}]}.
class SynthRecipe {
public:
    struct Echo {
        double delay = 0;  // 0: none
        double feedback = 0.3;
        double mix = 0.3;
        double damp = 4000;  // low-pass in the feedback, Hz
    };

    /// Throws std::runtime_error naming the bad field.
    static std::shared_ptr<const SynthRecipe> Parse(const nlohmann::json& recipe);

    double length = 0;
    bool loop = false;
    float level = 0.8f;
    double crossfade = 0.5;
    Echo echo;
    std::vector<SynthEvent> events;

private:
    void ParseSequence(const nlohmann::json& sequence, std::uint64_t seed, double& sequenceLength);
    /// Adds the events of one sounding of `layer`, with its repeats.
    void AddEvents(const SynthLayer& layer, SynthEvent event, std::uint64_t seed);

    std::vector<std::unique_ptr<SynthLayer>> layers;  // events point into these
};

}  // namespace engine
