/*
 * Offers one interface to a rigid body whether or not its Box2D body exists yet. While `body` is
 * null, values live in the component's fields or its transform; once it is set, calls go to Box2D,
 * with world units converted to metres and degrees to radians. MovePosition() and MoveRotation()
 * then only leave targets for the next step, and changes of mass, centre of mass or rotation lock
 * are followed by PhysicsWorld::ApplyMass(). OnEnable() joins the simulation; OnDisable(),
 * OnDestroy() and the destructor leave it.
 */
#include "engine/Rigidbody.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Physics.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsPose.h"
#include "engine/PhysicsWorld.h"
#include "engine/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kToMetres = 1.0f / Physics::kUnitsPerMetre;
constexpr float kToUnits = Physics::kUnitsPerMetre;
// Torques and inertias carry the length unit squared.
constexpr float kToMetres2 = kToMetres * kToMetres;
constexpr float kToUnits2 = kToUnits * kToUnits;
// Keeps the mass above zero, since AddForce() divides by it while there is no body.
constexpr float kMinimumMass = 1e-6f;

}  // namespace

Rigidbody* Rigidbody::Of(const GameObject& object) { return object.GetComponentInParent<Rigidbody>(); }

Vector3 Rigidbody::Velocity() const {
    if (!body) return velocity;
    const b2Vec2 v = body->body->GetLinearVelocity();
    return {v.x * kToUnits, v.y * kToUnits, 0};
}

void Rigidbody::SetVelocity(const Vector3& value) {
    velocity = {value.x, value.y, 0};
    if (body) body->body->SetLinearVelocity({value.x * kToMetres, value.y * kToMetres});
}

Vector3 Rigidbody::AngularVelocity() const {
    if (!body) return {0, 0, angularVelocity};
    return {0, 0, body->body->GetAngularVelocity() * Mathf::Rad2Deg};
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    angularVelocity = value.z;
    if (!body) return;
    // The requested spin is already stored in the field; a live body with z rotation frozen just
    // does not receive it.
    if (HasConstraint(constraints, RigidbodyConstraints::FreezeRotationZ)) return;
    body->body->SetAngularVelocity(value.z * Mathf::Deg2Rad);
    if (value.z != 0) body->body->SetAwake(true);
}

void Rigidbody::SetMass(float value) {
    mass = std::max(value, kMinimumMass);
    if (body) PhysicsWorld::Get().ApplyMass(*body);
}

void Rigidbody::SetDrag(float value) {
    drag = std::max(value, 0.0f);
    if (body) body->body->SetLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag = std::max(value, 0.0f);
    if (body) body->body->SetAngularDamping(angularDrag);
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    if (!body) return;
    body->body->SetGravityScale(value ? 1.0f : 0.0f);
    body->body->SetAwake(true);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (kinematic == value) return;
    if (body) {
        // The world makes the switch for a live body, and at this point `kinematic` still holds
        // the old value.
        PhysicsWorld::Get().SetKinematic(*this, value);
    } else {
        kinematic = value;
        // A body not yet made starts its kinematic life at rest; a velocity set after this call is
        // kept.
        if (value) {
            velocity = {0, 0, 0};
            angularVelocity = 0;
        }
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints = value;
    if (!body) return;
    const bool fixed = HasConstraint(value, RigidbodyConstraints::FreezeRotationZ);
    // Of all the flags only the z rotation lock is passed to Box2D here; the others are just
    // stored. The comparison matters because SetFixedRotation() also stops any spin and recomputes
    // the mass from the fixtures, which is why the chosen mass has to be applied again.
    if (body->body->IsFixedRotation() != fixed) {
        body->body->SetFixedRotation(fixed);  // resets the mass data
        PhysicsWorld::Get().ApplyMass(*body);
    }
}

void Rigidbody::SetCollisionDetection(CollisionDetectionMode value) {
    collisionDetection = value;
    if (body) body->body->SetBullet(value == CollisionDetectionMode::Continuous);
}

Vector3 Rigidbody::CenterOfMass() const {
    if (!body) return customCenterOfMass ? centerOfMass : Vector3{0, 0, 0};
    const b2Vec2 c = body->body->GetLocalCenter();
    // Box2D has no z, so it comes from the custom centre, or is 0 when the centroid is used.
    return {c.x * kToUnits, c.y * kToUnits, customCenterOfMass ? centerOfMass.z : 0};
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    customCenterOfMass = true;
    centerOfMass = local;
    if (body) PhysicsWorld::Get().ApplyMass(*body);
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass = false;
    centerOfMass = {0, 0, 0};
    if (body) PhysicsWorld::Get().ApplyMass(*body);
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    if (!body) return GetTransform().TransformPoint(CenterOfMass());
    const b2Vec2 c = body->body->GetWorldCenter();
    return {c.x * kToUnits, c.y * kToUnits, GetTransform().Position().z};
}

float Rigidbody::Inertia() const {
    if (!body) return 0;
    const b2Body* b = body->body;
    const b2Vec2 c = b->GetLocalCenter();
    // Box2D gives the inertia about the body's origin, so the parallel axis term is taken off to
    // get it about the centre of mass. With inertia 5, mass 2 and a centre 1 m from the origin, 5
    // - 2 × 1 leaves 3 kg × m², which is then scaled to units squared.
    return (b->GetInertia() - b->GetMass() * b2Dot(c, c)) * kToUnits2;
}

Vector3 Rigidbody::Position() const {
    if (!body) return GetTransform().Position();
    const b2Vec2 p = body->body->GetPosition();
    return {p.x * kToUnits, p.y * kToUnits, GetTransform().Position().z};
}

float Rigidbody::Rotation() const {
    if (!body) return PhysicsPose::NormalizeAngle(PhysicsPose::Of(GetTransform()).angle);
    return PhysicsPose::NormalizeAngle(body->body->GetAngle() * Mathf::Rad2Deg);
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!body) {
        const Vector3 p = GetTransform().Position();
        // Without a body there is no step to wait for, so the transform moves at once and keeps
        // its own z.
        GetTransform().SetPosition({position.x, position.y, p.z});
        return;
    }
    // One target is held, so a second call before the step replaces the first.
    hasMoveTarget = true;
    moveTarget = position;
}

void Rigidbody::MoveRotation(float degrees) {
    if (!body) {
        Vector3 e = GetTransform().EulerAngles();
        e.z = degrees;
        GetTransform().SetEulerAngles(e);
        return;
    }
    hasRotateTarget = true;
    rotateTarget = degrees;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (kinematic) return;
    // Mass-independent modes are multiplied by the mass here, so that the code below deals only
    // with forces and impulses. With mass 2, a velocity change of 3 becomes an impulse of 6;
    // dividing by the mass gives 3 again.
    const float scale = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? mass : 1.0f;
    const float fx = force.x * scale, fy = force.y * scale;
    if (!body) {
        if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
            // A force needs a time step to act over, so it adds up until there is a body; an
            // impulse can change the starting velocity right away.
            pendingForce += Vector3{fx, fy, 0};
        } else {
            velocity += Vector3{fx / mass, fy / mass, 0};
        }
        return;
    }
    b2Body* b = body->body;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        b->ApplyForceToCenter({fx * kToMetres, fy * kToMetres}, true);
    } else {
        // A velocity change is an impulse of mass × change; it goes through Box2D's mass.
        b->ApplyLinearImpulseToCenter({fx * kToMetres, fy * kToMetres}, true);
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (kinematic || HasConstraint(constraints, RigidbodyConstraints::FreezeRotationZ)) return;
    if (!body) {
        if (mode == ForceMode::Force) {
            pendingTorque += torque.z;
        } else if (mode == ForceMode::VelocityChange) {
            angularVelocity += torque.z;
        }
        // Impulses and accelerations need the inertia, known once the body is made.
        return;
    }
    b2Body* b = body->body;
    switch (mode) {
        case ForceMode::Force:
            b->ApplyTorque(torque.z * kToMetres2, true);
            break;
        case ForceMode::Impulse:
            b->ApplyAngularImpulse(torque.z * kToMetres2, true);
            break;
        case ForceMode::VelocityChange:
            // `torque.z` is in degrees per second in this mode and is added directly, so inertia
            // plays no part.
            b->SetAngularVelocity(b->GetAngularVelocity() + torque.z * Mathf::Deg2Rad);
            b->SetAwake(true);
            break;
        case ForceMode::Acceleration: {
            const b2Vec2 c = b->GetLocalCenter();
            // Box2D divides a torque by the inertia about the centre of mass, so multiplying by
            // that same inertia first yields `torque.z` degrees per second² whatever the body's
            // shape.
            const float central = b->GetInertia() - b->GetMass() * b2Dot(c, c);
            b->ApplyTorque(central * torque.z * Mathf::Deg2Rad, true);
            break;
        }
    }
}

bool Rigidbody::IsSleeping() const { return body && !body->body->IsAwake(); }

void Rigidbody::WakeUp() {
    if (body) body->body->SetAwake(true);
}

void Rigidbody::Sleep() {
    if (body) body->body->SetAwake(false);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddRigidbody(*this); }

void Rigidbody::OnDisable() {
    // Existing() may return null, in which case there is no simulation to leave.
    PhysicsWorld* w = PhysicsWorld::Existing();
    if (!w) return;
    // A body being destroyed leaves for good; one switched off waits, state and all.
    if (IsDestroyed()) {
        w->RemoveRigidbody(*this);
    } else {
        w->SuspendRigidbody(*this);
    }
}

void Rigidbody::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RemoveRigidbody(*this);
}

Rigidbody::~Rigidbody() {
    // Covers a component that still has a body or is still marked as queued or registered when it
    // dies; the world is not asked when all three are clear.
    if (body || inWorld || queued) {
        if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RemoveRigidbody(*this);
    }
}

void Rigidbody::ReportFields(Fields& f) const {
    // Motion values go through the getters, so a simulated body reports Box2D's current figures
    // and not the stored starting ones.
    f("velocity", Velocity())("angularVelocity", AngularVelocity())("mass", mass)("drag", drag)(
        "angularDrag", angularDrag)("useGravity", useGravity)("isKinematic", kinematic)(
        "constraints", static_cast<unsigned>(constraints))("collisionDetection", collisionDetection)(
        "centerOfMass", CenterOfMass())("isSleeping", IsSleeping());
}

}  // namespace engine
