#pragma once

#include "engine/Vector3.h"

namespace Orvane::AdManagement {

/// The part of the world the main camera shows, for the network's drawings that cover or hug
/// the screen whatever the screen's shape. Without a camera: the view of the reference screen.
struct ScreenRect {
    engine::Vector3 lowerLeft;
    float width = 2048;
    float height = 1536;
    /// World units per screen pixel.
    float unitsPerPixel = 1;

    static ScreenRect Current();
    /// The world point under a screen pixel (origin bottom left).
    engine::Vector3 ToWorld(float px, float py) const;
};

}  // namespace Orvane::AdManagement
