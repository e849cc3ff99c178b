#pragma once

#include <cmath>

namespace engine {

/// Small numeric helpers with the game's rounding rules.
class Mathf {
public:
    /// Nearest integer, halves to the even neighbour (2.5 → 2, 3.5 → 4).
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    static float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float Repeat(float t, float length) { return t - std::floor(t / length) * length; }
    static constexpr float Deg2Rad = 0.017453292519943295f;
    static constexpr float Rad2Deg = 57.29577951308232f;
};

}  // namespace engine
