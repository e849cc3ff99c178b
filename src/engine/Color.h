/*
 * Holds a colour as four floats whose arithmetic treats alpha like the other channels and never
 * clamps, so results can leave the 0 to 1 range.
 */
#pragma once

namespace engine {

/// RGBA colour, each channel normally 0 to 1.
struct Color {
    // Alpha starts at 1, so a default colour is opaque black, unlike Clear().
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Compares the floats exactly, so colours that differ only by rounding are unequal.
    constexpr bool operator==(const Color&) const = default;

    /// Unclamped linear interpolation, channel by channel.
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) { return from + (to - from) * t; }
};

}  // namespace engine
