#pragma once

#include "engine/Vector3.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace hamfall {

/// The designer values of pickups, the skull and the edge triggers (content/pickups.json).
struct PickupContent {
    // Arrow pickup tiers: a random percent up to `bronzeUpTo` is bronze, up to `silverUpTo`
    // silver, above gold.
    int bronzeUpTo = 50;
    int silverUpTo = 84;
    int magicCoins = 3000;
    float laserSeconds = 30;
    // Delivery.
    float releaseSpeed = 800;
    float releaseDepth = -160;
    float flightDepth = -285;
    float flightSpeed = 1600;
    // The carrier.
    float balloonSpeed = 200;
    float balloonMass = 12.5f;
    float balloonRadius = 46;
    float baseMass = 1;
    float baseDrag = 0;
    float stringLength = 150;
    // The skull.
    float skullSpeed = 1000;
    float skullGiveUpAfter = 10;
    float skullEatRadius = 25;
    float skullEatingTime = 1.5f;
    float skullChaseDepth = -20;
    float skullHopInterval = 0.1f;
    float skullHopHeight = 15;
    engine::Vector3 skullDrift{10, 5, 0};
    engine::Vector3 skullDriftLimit{2200, 1600, 0};
    std::string skullEndEffect = "BALLEXPL_MAGIC";
    float skullEndEffectLifetime = 2;
    // The edge triggers.
    float topTriggerMargin = 1060;
    float bottomTriggerTop = -1100;
    float triggerThickness = 400;
    float triggerLeft = -600;
    float triggerRight = 2648;
    float triggerDepthNear = -200;
    float triggerDepthFar = 200;

    /// The game's pickup content, read once (content/pickups.json).
    static const PickupContent& Game();
    /// Reads a file; a missing or bad file or value is logged and the default kept.
    static PickupContent Load(const std::string& path);
};

/// Registers the pickup carrier "Pickups/Addon" and the skull "Pickups/Skull" with the game's
/// pickup content. Safe to call again.
void RegisterPickupTemplates();

/// The trigger volumes "TopTrigger" and "BottomTrigger" under `parent`, along the top edge of
/// the visible view (above it by the margin that lets everything leave by its own checks first)
/// and below the bottom edge, where the entering enemies do not reach. Returns the top one.
engine::GameObject* CreateTriggers(engine::Transform* parent);

}  // namespace hamfall
