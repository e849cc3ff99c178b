#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// The game's one random source. Seeded from the command line; tests script its values.
/// Every draw goes through `Value()`, so a script decides ranges too.
class Random {
public:
    /// A number from 0 to 1, both included.
    static float Value();
    /// A float from `min` to `max`, both included.
    static float Range(float min, float max);
    /// An integer from `min` (included) to `max` (excluded); `min` when the range is empty.
    static int Range(int min, int max);

    static void InitState(std::uint64_t seed);
    /// The next draws of `Value()` return these, in order, before the generator is used again.
    static void Script(std::vector<float> values);
    static std::size_t ScriptedLeft();
    /// Back to the default seed with no script.
    static void Reset();

    static constexpr std::uint64_t kDefaultSeed = 20261223;
};

}  // namespace engine
