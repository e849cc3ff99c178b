#pragma once

#include "engine/Component.h"
#include "engine/Vector3.h"

#include <functional>

namespace hamfall {

/// A slider's knob: dragged sideways by the device's only touch, relative to where the
/// finger started (no jump to the touched point), between local x 0 (value 0) and `maxPosX`
/// (value 1). Reports every frame of the drag with `updating` true, then once with false.
class Knob : public engine::Component {
public:
    using Callback = std::function<void(float value, bool updating)>;

    float maxPosX = 0;
    float currentValue = 0;
    /// A drag is under way.
    bool isMouseDown = false;
    engine::Vector3 mouseDownPos;
    engine::Vector3 touchEndPos;
    Callback CallbackOnUpdate;

    /// Sets the track's width, the value (clamped to 0…1, knob placed to match) and the handler.
    void Initialize(float containerWidth, float initValue, Callback callbackFn);
    void SetCallback(Callback callbackFn) { CallbackOnUpdate = std::move(callbackFn); }

    void Update() override;
    void ReportFields(engine::Fields& f) const override;

private:
    void EndDrag();
};

}  // namespace hamfall
