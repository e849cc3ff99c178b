#pragma once

#include "engine/PhysicsPose.h"

#include <cstddef>
#include <vector>

class b2Body;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// One simulated body: a rigid body's, or the static body that carries the colliders of an
/// object with no rigid body above it. Owned by the physics world. Engine-internal.
class PhysicsBody {
public:
    b2Body* body = nullptr;
    GameObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;  // nullptr: static
    std::vector<Collider*> colliders;

    PhysicsPose synced;                            // the object's pose as last exchanged with the simulation
    float startX = 0, startY = 0, startAngle = 0;  // Box2D pose before the step, metres and radians
    float sweepSize = 0;                           // half the smallest extent of its colliders, units
    bool restoreVelocity = false;                  // a kinematic move drove the step's velocity
    float savedVx = 0, savedVy = 0, savedW = 0;
    std::size_t index = 0;  // place in the world's list

    bool IsStatic() const { return rigidbody == nullptr; }
};

}  // namespace engine
