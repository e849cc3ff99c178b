#pragma once

#include "engine/Vector3.h"

namespace engine {

class Collider;

/// Where a ray met a collider. A value for the moment of the test: `collider` is not kept
/// across frames.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
};

}  // namespace engine
