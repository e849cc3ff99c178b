/*
 * Fixes both end angles at start and blends between them as plain numbers.
 */
#include "util/RotateTween.h"

#include "engine/Fields.h"
#include "engine/Transform.h"

namespace hamfall {

void RotateTween::OnStart() {
    startRotation = GetTransform().EulerAngles();
    // Not wrapped at 360: from 350 with a rotation of 20 the end is 370, so the turn goes forward
    // through 360.
    endRotation = startRotation + rotation;
}

void RotateTween::OnUpdate() { GetTransform().SetEulerAngles(startRotation + (endRotation - startRotation) * T()); }

void RotateTween::ReportFields(engine::Fields& f) const {
    TweenBase::ReportFields(f);
    f("rotation", rotation)("startRotation", startRotation)("endRotation", endRotation);
}

}  // namespace hamfall
