#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <limits>

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class PhysicsWorld;
class Rigidbody;

/// Base of the joints: ties the rigid body of its object (or nearest ancestor) to
/// `ConnectedBody()`, or to a fixed point in the world when there is none. The joint holds the
/// pose the two had when they were connected: `ConnectedAnchor()` is then placed where
/// `Anchor()` lies (unless it is set by hand).
///
/// A joint whose reaction force exceeds `BreakForce()` (or torque `BreakTorque()`) after a
/// step breaks: it leaves the simulation, `OnJointBreak(force)` is called on the components of
/// its object, and the component is destroyed. A joint whose connected body is destroyed holds
/// nothing from then on.
class Joint : public Component {
public:
    Rigidbody* ConnectedBody() const;
    /// Connects the joint, taking the pose the two bodies' objects have now.
    void SetConnectedBody(Rigidbody* body);

    /// In kg × units/s² (a body of mass m hanging still pulls with m × |gravity|).
    float BreakForce() const { return breakForce; }
    void SetBreakForce(float value) { breakForce = value; }
    /// In kg × units²/s².
    float BreakTorque() const { return breakTorque; }
    void SetBreakTorque(float value) { breakTorque = value; }
    /// Whether the two bodies still collide with each other (off by default).
    bool EnableCollision() const { return enableCollision; }
    void SetEnableCollision(bool value);

    /// Where the joint holds, in the frame of the joint's object. Set it before connecting: the
    /// connected anchor is placed from it when the joint is connected.
    Vector3 Anchor() const { return anchor; }
    void SetAnchor(const Vector3& local);
    /// Where the joint holds on the connected body, in its object's frame (a world point when
    /// the joint holds to the world).
    Vector3 ConnectedAnchor() const { return connectedAnchor; }
    void SetConnectedAnchor(const Vector3& value);
    bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool value) { autoConfigureConnectedAnchor = value; }

    /// The force (and torque) the joint carried in the last step, in world units.
    Vector3 CurrentForce() const;
    float CurrentTorque() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Joint() override;

protected:
    /// The simulated joint between `a` (this object's body) and `b`, from anchors in Box2D's
    /// body frames and the angle of b relative to a when connected (radians).
    struct Frame {
        b2Body* a;
        b2Body* b;
        float localAnchorA[2];
        float localAnchorB[2];
        float referenceAngle;
    };
    /// Makes the simulated joint(s); the first one is the joint whose force is watched.
    virtual void Build(b2World& world, const Frame& frame, b2Joint*& primary, b2Joint*& secondary) = 0;
    /// The settings changed: the simulation remakes the joint before the next step.
    void Rebuild();
    void ReportJointFields(Fields& f) const;

private:
    friend class PhysicsWorld;

    void Capture();

    Handle<Rigidbody> connectedBody;
    bool hadConnectedBody = false;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
    bool enableCollision = false;
    Vector3 anchor{0, 0, 0};
    Vector3 connectedAnchor{0, 0, 0};
    bool autoConfigureConnectedAnchor = true;
    bool captured = false;
    float referenceAngle = 0;  // degrees, connected body relative to this one

    // Simulation state, owned by the physics world.
    b2Joint* joint = nullptr;
    b2Joint* secondary = nullptr;
    bool queued = false;
    bool inWorld = false;
    bool broken = false;
    bool warned = false;
};

}  // namespace engine
