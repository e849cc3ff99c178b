/*
 * Keeps a box as centre and half sizes, and works out corners and full size from them on demand.
 */
#pragma once

#include "engine/Vector3.h"

namespace hamfall {

/// An axis-aligned box: its centre and its half sizes.
struct Bounds {
    engine::Vector3 center;
    engine::Vector3 extents;

    constexpr engine::Vector3 Size() const { return extents * 2; }
    constexpr engine::Vector3 Min() const { return center - extents; }
    constexpr engine::Vector3 Max() const { return center + extents; }
    // Points on a face count as inside. A negative extent puts lo above hi on that axis, so
    // nothing is contained.
    constexpr bool Contains(const engine::Vector3& p) const {
        const engine::Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace hamfall
