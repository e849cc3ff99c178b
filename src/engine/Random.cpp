/*
 * Draws random numbers from one process-wide source. Value() takes queued script values first and
 * otherwise advances the SplitMix64 state; both Range overloads scale its result.
 */
#include "engine/Random.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace engine {

namespace {

// SplitMix64: tiny, fast and the same on every platform, unlike the standard distributions.
struct Source {
    std::uint64_t state = Random::kDefaultSeed;
    std::deque<float> script;

    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

Source& S() {
    static Source s;
    return s;
}

}  // namespace

float Random::Value() {
    Source& s = S();
    if (!s.script.empty()) {
        // A scripted draw leaves the generator's state as it was.
        float v = s.script.front();
        s.script.pop_front();
        return v;
    }
    // 24 bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return static_cast<float>(s.Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    int span = max - min;
    int k = static_cast<int>(std::floor(Value() * static_cast<float>(span)));
    // Value() can be exactly 1, so the clamp keeps max out: for 3 to 7, span is 4 and k becomes 4,
    // clamped to 3, giving 6.
    return min + std::clamp(k, 0, span - 1);
}

// Queued script values stay and are still drawn first.
void Random::InitState(std::uint64_t seed) { S().state = seed; }

void Random::Script(std::vector<float> values) { S().script.insert(S().script.end(), values.begin(), values.end()); }

std::size_t Random::ScriptedLeft() { return S().script.size(); }

void Random::Reset() { S() = Source{}; }

}  // namespace engine
