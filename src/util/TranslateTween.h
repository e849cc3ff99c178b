/*
 * Holds an offset and the two end points derived from it at start; the updates use only the end
 * points.
 */
#pragma once

#include "engine/Vector3.h"
#include "util/TweenBase.h"

namespace hamfall {

/// Moves the object by `translation` in world space.
class TranslateTween : public TweenBase {
public:
    engine::Vector3 Translation() const { return translation; }
    // Set it before the tween starts: OnUpdate never reads the offset, so a later change leaves
    // the current target alone.
    void SetTranslation(engine::Vector3 offset) { translation = offset; }
    engine::Vector3 StartPosition() const { return startPosition; }
    engine::Vector3 EndPosition() const { return endPosition; }

    void ReportFields(engine::Fields& f) const override;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Vector3 translation;
    engine::Vector3 startPosition;
    engine::Vector3 endPosition;
};

}  // namespace hamfall
