/*
 * Builds the joint as one Box2D weld, which holds position and angle together, so the secondary
 * joint is left untouched.
 */
#include "engine/FixedJoint.h"

#include <box2d/box2d.h>

namespace engine {

void FixedJoint::Build(b2World& world, const Frame& frame, b2Joint*& primary, b2Joint*& /*secondary*/) {
    b2WeldJointDef def;
    def.bodyA = frame.a;
    def.bodyB = frame.b;
    def.localAnchorA.Set(frame.localAnchorA[0], frame.localAnchorA[1]);
    def.localAnchorB.Set(frame.localAnchorB[0], frame.localAnchorB[1]);
    // The relative angle the weld holds, taken from the frame rather than zero.
    def.referenceAngle = frame.referenceAngle;
    def.stiffness = 0;  // rigid
    def.damping = 0;
    def.collideConnected = EnableCollision();
    primary = world.CreateJoint(&def);
}

void FixedJoint::ReportFields(Fields& f) const { ReportJointFields(f); }

}  // namespace engine
