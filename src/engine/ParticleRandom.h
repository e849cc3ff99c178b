#pragma once

#include <cstdint>

namespace engine {

/// The small generator of one particle system. Effects draw only from their own generators,
/// never from the game's random source, so showing more or fewer effects cannot change what
/// the game decides; each new generator is seeded from a running count, so a run that makes the
/// same effects in the same order looks the same.
class ParticleRandom {
public:
    explicit ParticleRandom(std::uint64_t seed) : state(seed) {}
    /// A generator with the next seed of the running count.
    static ParticleRandom Next() { return ParticleRandom(Mix(kSeedBase + seedCounter++)); }
    /// Starts the running count again (tests that compare two runs).
    static void ResetSeeds() { seedCounter = 0; }

    /// 64 random bits (SplitMix64).
    std::uint64_t Bits() {
        state += 0x9E3779B97F4A7C15ull;
        return Mix(state);
    }
    /// A number from 0 (included) to 1 (excluded).
    float Value() { return static_cast<float>(Bits() >> 40) * (1.0f / 16777216.0f); }
    /// A number from `min` to `max`.
    float Range(float min, float max) { return min + (max - min) * Value(); }
    /// An integer from 0 to `count` − 1; 0 when `count` is not positive.
    int Index(int count) { return count > 0 ? static_cast<int>(Bits() % static_cast<std::uint64_t>(count)) : 0; }

private:
    static constexpr std::uint64_t kSeedBase = 0x5EED0F5A11B0B5ull;
    static std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    inline static std::uint64_t seedCounter = 0;
    std::uint64_t state;
};

}  // namespace engine
