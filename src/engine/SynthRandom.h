#pragma once

#include <cstdint>

namespace engine {

/// The synthesiser's own seeded generator (SplitMix64): renders never touch the game's random
/// source, so the same recipe always gives the same samples.
class SynthRandom {
public:
    explicit SynthRandom(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// From 0 (included) to 1 (excluded).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    /// From -1 to 1.
    float Bipolar() { return static_cast<float>(Unit() * 2.0 - 1.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint64_t state;
};

}  // namespace engine
