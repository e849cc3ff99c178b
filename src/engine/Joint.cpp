/*
 * Keeps a joint's settings and the pose its two bodies had when connected, and leaves the making
 * of the Box2D joints to the physics world. Setters store a value and queue a rebuild, which does
 * nothing until the joint is in the world. Enabling adds it there; disabling, destroying and the
 * destructor take it out. Force and torque are read back from up to two simulated joints and
 * summed.
 */
#include "engine/Joint.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/PhysicsPose.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <box2d/box2d.h>

#include <cmath>

namespace engine {

Rigidbody* Joint::ConnectedBody() const { return connectedBody.Get(); }

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody = body;
    // Kept apart from the handle, so a connected body that is gone can be told from a joint that
    // never had one.
    hadConnectedBody = body != nullptr;
    if (inWorld) {
        Capture();
        Rebuild();
    } else {
        // Taken when the joint comes into the simulation, after its object is built.
        captured = false;
    }
}

void Joint::SetEnableCollision(bool value) {
    if (enableCollision == value) return;
    enableCollision = value;
    Rebuild();
}

void Joint::SetAnchor(const Vector3& local) {
    anchor = local;
    Rebuild();
}

void Joint::SetConnectedAnchor(const Vector3& value) {
    connectedAnchor = value;
    // A hand-set anchor must survive the next Capture(), which would otherwise overwrite it.
    autoConfigureConnectedAnchor = false;
    Rebuild();
}

void Joint::Capture() {
    Rigidbody* own = Rigidbody::Of(GetGameObject());
    const Transform& ownTransform = own ? own->GetTransform() : GetTransform();
    Rigidbody* other = connectedBody.Get();
    const Vector3 worldAnchor = GetTransform().TransformPoint(anchor);
    if (autoConfigureConnectedAnchor)
        connectedAnchor = other ? other->GetTransform().InverseTransformPoint(worldAnchor) : worldAnchor;
    const float otherAngle = other ? PhysicsPose::Of(other->GetTransform()).angle : 0.0f;
    // In degrees: a connected body at 90 and an own body at 30 give 60. Without a connected body
    // the world counts as angle 0.
    referenceAngle = otherAngle - PhysicsPose::Of(ownTransform).angle;
    captured = true;
}

void Joint::Rebuild() {
    if (inWorld) PhysicsWorld::Get().QueueJoint(*this);
}

Vector3 Joint::CurrentForce() const {
    b2Vec2 f(0, 0);
    const float invDt = 1.0f / Time::FixedDeltaTime();
    if (joint) f += joint->GetReactionForce(invDt);
    if (secondary) f += secondary->GetReactionForce(invDt);
    return {f.x * Physics::kUnitsPerMetre, f.y * Physics::kUnitsPerMetre, 0};
}

float Joint::CurrentTorque() const {
    float t = 0;
    const float invDt = 1.0f / Time::FixedDeltaTime();
    if (joint) t += joint->GetReactionTorque(invDt);
    if (secondary) t += secondary->GetReactionTorque(invDt);
    // Torque holds length squared (kg × m²/s²), so the unit factor applies twice, where a force
    // takes it once.
    return t * Physics::kUnitsPerMetre * Physics::kUnitsPerMetre;
}

void Joint::OnEnable() { PhysicsWorld::Get().AddJoint(*this); }

void Joint::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RemoveJoint(*this);
}

void Joint::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RemoveJoint(*this);
}

Joint::~Joint() {
    if (joint || secondary || inWorld) {
        if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RemoveJoint(*this);
    }
}

void Joint::ReportJointFields(Fields& f) const {
    f("connectedBody", connectedBody)("breakForce", breakForce)("breakTorque", breakTorque)(
        "enableCollision", enableCollision)("anchor", anchor)("connectedAnchor", connectedAnchor)(
        "autoConfigureConnectedAnchor", autoConfigureConnectedAnchor)("broken", broken);
}

}  // namespace engine
