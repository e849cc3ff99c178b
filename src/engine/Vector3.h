/*
 * Plain value arithmetic on three floats, component by component. Lengths rest on Magnitude, which
 * Normalized and Distance call; these three are not constexpr because they need std::sqrt.
 */
#pragma once

#include <cmath>

namespace engine {

/// A point, direction, set of Euler angles or scale in world units.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    // Leaving out z gives a point in the plane z = 0.
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // The divisor must not be 0; Normalized checks the length before it divides.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Exact, without tolerance: results that differ only by rounding are unequal.
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root where lengths are only compared; compare it with a squared limit.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        // (3, 4, 0) has length 5 and gives (0.6, 0.8, 0). A vector of length 0.00001 or less has
        // no usable direction and gives zero.
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Zero();
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    /// Unclamped linear interpolation, component by component.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
};

constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

}  // namespace engine
