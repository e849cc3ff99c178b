#pragma once

#include "engine/Component.h"

namespace hamfall {

/// A cloud that drifts and wraps as `Clouds` does and, when its two rotations differ, turns
/// from `startRotation` to `endRotation` across its path while riding an arch: highest in the
/// middle, `yRatio` lower at either end.
class CloudsRot : public engine::Component {
public:
    float speed = 120;
    float startRotation = 0;
    float endRotation = 0;
    float yRatio = 1;
    /// The local y at creation, the top of the arch.
    float originalY = 0;
    /// Where along its path (−1500 … 1500 as 0 … 1) the cloud was before the last step.
    float timeForLerp = 0;

    void Awake() override;
    void FixedUpdate() override;
    void ReportFields(engine::Fields& f) const override;
};

}  // namespace hamfall
