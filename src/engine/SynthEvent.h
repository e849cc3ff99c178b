#pragma once

#include <cstdint>

namespace engine {

class SynthLayer;

/// One sounding of a layer: when, how long its gate is open, from which pitch.
struct SynthEvent {
    const SynthLayer* layer = nullptr;
    double start = 0;      // seconds from the clip's start
    double gate = 0;       // seconds the gate is open
    double release = 0;    // seconds the sound dies away after the gate
    double frequency = 0;  // Hz before sweeps and bends
    double pitch = 0;      // semitones added (transposition, scatter)
    float gain = 1;
    std::uint64_t seed = 1;
    bool continuous = false;  // spans a loop and is cross-faded at the seam

    double Length() const { return gate + release; }
};

}  // namespace engine
