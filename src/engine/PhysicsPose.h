#pragma once

#include "engine/Vector3.h"

#include <cstdint>

namespace engine {

class Transform;

/// Where a transform lies as the simulation sees it: world position, angle about z and scale,
/// with a fingerprint of the ancestors it hangs under. Worked out with one turn per turned
/// ancestor for the x–y chains of a 2.5D scene, and through the transform's own matrices for
/// any chain that turns about x or y. Engine-internal.
struct PhysicsPose {
    Vector3 position;
    float angle = 0;  // degrees about z, summed up the chain
    Vector3 scale{1, 1, 1};
    std::uint64_t chain = 0;
    int depth = 0;       // number of ancestors
    bool planar = true;  // nothing up the chain turns about x or y

    /// The world pose of `t`.
    static PhysicsPose Of(const Transform& t);
    /// Puts `t` at world (x, y) and `angleDegrees` about z, keeping its z and its x and y angles.
    static void Place(Transform& t, float x, float y, float angleDegrees);
    /// `degrees` brought into [0, 360).
    static float NormalizeAngle(float degrees);
    /// The smallest difference between two angles, in degrees (0 to 180).
    static float AngleBetween(float a, float b);
};

}  // namespace engine
