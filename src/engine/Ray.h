/*
 * Describes a ray; distances count in lengths of direction, which isn't normalised here.
 */
#pragma once

#include "engine/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
