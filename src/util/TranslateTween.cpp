/*
 * Fixes the start and end world positions when the tween starts, then places the object on the
 * straight line between them at each update. Other writes to its position are overwritten.
 */
#include "util/TranslateTween.h"

#include "engine/Fields.h"
#include "engine/Transform.h"

namespace hamfall {

void TranslateTween::OnStart() {
    startPosition = GetTransform().Position();
    endPosition = startPosition + translation;
}

void TranslateTween::OnUpdate() { GetTransform().SetPosition(startPosition + (endPosition - startPosition) * T()); }

void TranslateTween::ReportFields(engine::Fields& f) const {
    TweenBase::ReportFields(f);
    f("translation", translation)("startPosition", startPosition)("endPosition", endPosition);
}

}  // namespace hamfall
