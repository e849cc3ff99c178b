#include "engine/ConfigurableJoint.h"

#include "engine/Fields.h"
#include "engine/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {

namespace {
// The most torque an angular lock applies, N·m: enough to hold anything the game builds.
constexpr float kLockTorque = 1e6f;
}  // namespace

void ConfigurableJoint::SetLinearMotion(JointMotion value) {
    if (linearMotion == value) return;
    linearMotion = value;
    Rebuild();
}

void ConfigurableJoint::SetAngularMotion(JointMotion value) {
    if (angularMotion == value) return;
    angularMotion = value;
    Rebuild();
}

void ConfigurableJoint::SetLinearLimit(float value) {
    linearLimit = std::max(value, 0.0f);
    Rebuild();
}

void ConfigurableJoint::Build(b2World& world, const Frame& frame, b2Joint*& primary, b2Joint*& secondary) {
    const b2Vec2 anchorA(frame.localAnchorA[0], frame.localAnchorA[1]);
    const b2Vec2 anchorB(frame.localAnchorB[0], frame.localAnchorB[1]);
    const bool lockTurn = angularMotion == JointMotion::Locked;
    auto angleLock = [&](float maxTorque) {
        // Holds the relative angle only; a motor joint with no force leaves positions free.
        b2MotorJointDef def;
        def.bodyA = frame.a;
        def.bodyB = frame.b;
        def.linearOffset = frame.a->GetLocalPoint(frame.b->GetPosition());
        def.angularOffset = frame.referenceAngle;
        def.maxForce = 0;
        def.maxTorque = maxTorque;
        def.collideConnected = EnableCollision();
        return world.CreateJoint(&def);
    };
    switch (linearMotion) {
        case JointMotion::Limited: {
            // A slack string: free between nothing and the limit, taut at the limit.
            b2DistanceJointDef def;
            def.bodyA = frame.a;
            def.bodyB = frame.b;
            def.localAnchorA = anchorA;
            def.localAnchorB = anchorB;
            def.maxLength = std::max(linearLimit / Physics::kUnitsPerMetre, b2_linearSlop);
            def.length = def.maxLength;
            def.minLength = 0;
            def.stiffness = 0;
            def.damping = 0;
            def.collideConnected = EnableCollision();
            primary = world.CreateJoint(&def);
            if (lockTurn) secondary = angleLock(kLockTorque);
            break;
        }
        case JointMotion::Locked: {
            // Pinned at the anchor: welded when the turn is locked too, else free to turn.
            auto pin = [&](auto def) {
                def.bodyA = frame.a;
                def.bodyB = frame.b;
                def.localAnchorA = anchorA;
                def.localAnchorB = anchorB;
                def.referenceAngle = frame.referenceAngle;
                def.collideConnected = EnableCollision();
                return world.CreateJoint(&def);
            };
            primary = lockTurn ? pin(b2WeldJointDef{}) : pin(b2RevoluteJointDef{});
            break;
        }
        case JointMotion::Free:
            // Nothing held but, when asked, the angle; a joint that holds nothing still keeps the
            // pair from colliding.
            primary = angleLock(lockTurn ? kLockTorque : 0.0f);
            break;
    }
}

void ConfigurableJoint::ReportFields(Fields& f) const {
    ReportJointFields(f);
    f("linearMotion", linearMotion)("angularMotion", angularMotion)("linearLimit", linearLimit);
}

}  // namespace engine
