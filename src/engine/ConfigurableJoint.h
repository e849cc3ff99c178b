#pragma once

#include "engine/Joint.h"

namespace engine {

/// How a joint lets the connected body move: not at all, within a limit, or freely.
enum class JointMotion { Locked, Limited, Free };

/// A joint whose linear motion (along x, y and z together) and rotation about z are each
/// locked, limited or free. A limited linear motion is a slack string: the connected anchor
/// moves freely up to `LinearLimit()` from the anchor and no farther. A limited rotation is
/// taken as free (only a whole lock is offered).
class ConfigurableJoint : public Joint {
public:
    JointMotion LinearMotion() const { return linearMotion; }
    void SetLinearMotion(JointMotion value);
    JointMotion AngularMotion() const { return angularMotion; }
    void SetAngularMotion(JointMotion value);
    /// The greatest distance, in world units, between the two anchors under a limited motion.
    float LinearLimit() const { return linearLimit; }
    void SetLinearLimit(float value);

    void ReportFields(Fields& f) const override;

protected:
    void Build(b2World& world, const Frame& frame, b2Joint*& primary, b2Joint*& secondary) override;

private:
    JointMotion linearMotion = JointMotion::Free;
    JointMotion angularMotion = JointMotion::Free;
    float linearLimit = 0;
};

}  // namespace engine
