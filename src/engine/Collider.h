#pragma once

#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <vector>

class b2Fixture;

namespace engine {

class PhysicsBody;
class PhysicsWorld;
class Rigidbody;
struct Ray;
struct RaycastHit;

/// An axis-aligned box in world units: its centre and half its size along each axis.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2; }
    /// Whether `point` lies inside the box or on its surface.
    bool Contains(const Vector3& point) const;
    /// The point of the box nearest to `point` (the point itself when it lies inside).
    Vector3 ClosestPoint(const Vector3& point) const;
};

/// A collider's outline in its object's local frame, scale applied: a circle or convex pieces,
/// and the depth it spans around the object's z.
struct ColliderShape {
    struct Piece {
        int count = 0;
        Vector2 points[8];
    };
    bool circle = false;
    Vector2 center;  // the circle's centre
    float radius = 0;
    std::vector<Piece> pieces;  // convex polygons, counter-clockwise
    float centerZ = 0;          // the depth range's centre, relative to the object's z
    float halfDepth = 0;
};

/// Base of the box, sphere and mesh colliders: a 2D shape in the x–y plane with a depth range
/// around its object's z. A collider belongs to the rigid body on its object or on its nearest
/// ancestor (offset by where it sits under that body); without one it is static.
///
/// Two colliders touch only when their depth ranges overlap, so an object moved far along z
/// passes behind or in front of everything. A touch that involves a trigger calls
/// `OnTriggerEnter(other)` on the components of both objects (and of each body's object when it
/// is another one), once per contact begin; solid colliders push each other instead. The calls
/// go to enabled components after the step; a contact whose collider an earlier call destroyed,
/// disabled or deactivated is skipped from then on.
/// Disabling a collider, or deactivating its object, takes it out of the simulation.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// Whether the collider is a trigger: it reports contacts and pushes nothing.
    bool IsTrigger() const { return trigger; }
    void SetTrigger(bool value);
    /// Whether the simulation has the collider (the default). A control's touch area is not
    /// simulated: raycasts still find it, but nothing touches it, and its shape cannot change
    /// how the bodies around it move.
    bool IsSimulated() const { return simulated; }
    void SetSimulated(bool value);

    /// The rigid body this collider moves with: the one on its object or nearest ancestor, or
    /// nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const;

    /// The world box around the shape, its z extent the collider's depth range.
    Bounds GetBounds() const;
    /// The point of `GetBounds()` nearest to `point`.
    Vector3 ClosestPointOnBounds(const Vector3& point) const;
    /// The nearest and farthest z the collider occupies.
    float DepthMin() const;
    float DepthMax() const;

    /// Casts `ray` against this collider alone, up to `maxDistance` along it. It hits where it
    /// enters the shape extruded over the depth range; a ray along +z (a screen point's ray)
    /// hits when its x, y lies inside the shape and the depth range lies ahead within reach.
    /// A disabled collider or one on an inactive object is never hit.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

    /// The outline in the object's local frame with `scale` applied.
    virtual void BuildShape(const Vector3& scale, ColliderShape& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Size, centre or points changed: the simulation rebuilds the shape before its next step.
    void ShapeChanged();
    void ReportColliderFields(Fields& f) const;

private:
    friend class PhysicsWorld;
    friend class PhysicsContacts;

    bool trigger = false;
    bool simulated = true;

    // Simulation state, owned by the physics world.
    std::uint32_t serial;              // names the collider in contact and ignore tables
    PhysicsBody* body = nullptr;       // the body its fixtures are on
    std::vector<b2Fixture*> fixtures;  // one per convex piece
    Vector3 offsetPosition;            // where the collider's object sits in the body's frame
    float offsetAngle = 0;             // and how it is turned there (degrees)
    Vector3 builtScale{1, 1, 1};       // the scale the fixtures were made at
    std::uint64_t builtChain = 0;      // the ancestors it was attached under
    float depthCenterOffset = 0;       // depth centre relative to the body's object's z
    float halfDepth = 0;
    float depthMin = 0, depthMax = 0;  // the current depth range
    float sweepSize = 0;               // half the smallest extent of the shape (sweep threshold)
    bool queued = false;               // waiting in the world's rebuild list
    bool shapeDirty = false;           // its fixtures must be made again
    bool inWorld = false;              // registered: enabled on an active object
    bool warnedEmpty = false;          // its shape had no area, and the log said so
};

}  // namespace engine
