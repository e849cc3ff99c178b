/*
 * Holds two floats and converts to and from Vector3: the way up is implicit and sets z to 0, while
 * the way down must be written out because it loses z.
 */
#pragma once

#include "engine/Vector3.h"

#include <cmath>

namespace engine {

/// A point on the screen in pixels, or a 2D direction.
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    explicit constexpr Vector2(const Vector3& v) : x(v.x), y(v.y) {}
    constexpr operator Vector3() const { return {x, y, 0}; }

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
};

}  // namespace engine
