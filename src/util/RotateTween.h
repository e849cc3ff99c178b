#pragma once

#include "engine/Vector3.h"
#include "util/TweenBase.h"

namespace hamfall {

/// Turns the object by `rotation` degrees (world Euler angles, each angle as a plain number,
/// so 360 is a full turn).
class RotateTween : public TweenBase {
public:
    engine::Vector3 Rotation() const { return rotation; }
    void SetRotation(engine::Vector3 degrees) { rotation = degrees; }
    engine::Vector3 StartRotation() const { return startRotation; }
    engine::Vector3 EndRotation() const { return endRotation; }

    void ReportFields(engine::Fields& f) const override;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Vector3 rotation;
    engine::Vector3 startRotation;
    engine::Vector3 endRotation;
};

}  // namespace hamfall
