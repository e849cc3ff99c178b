/*
 * Ties a knob's position to a number. Place hands the knob the track's width, the value and a
 * callback; what the knob reports comes back through OnSlide, which stores it and tells the
 * owner's handler.
 */
#include "ui/GenericSlider.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/SlicedSprite.h"
#include "ui/Knob.h"

namespace hamfall {

void GenericSlider::Start() {
    // The value reads as the knob shows it from the start, not 0 until the first drag.
    currentValue = engine::Mathf::Clamp01(defaultValue);
    Place(defaultValue);
}

void GenericSlider::SetValue(float v) {
    currentValue = v;
    // Kept as the default too, because Start places the knob at `defaultValue`; a value set before
    // Start would otherwise be lost.
    defaultValue = v;
    Place(v);
}

void GenericSlider::Place(float v) {
    if (const auto* track = GetGameObject().GetComponent<engine::SlicedSprite>()) sliderDimensions = track->dimensions;
    engine::GameObject* knobObject = knobSprite.Get();
    Knob* knob = knobObject ? knobObject->GetComponent<Knob>() : nullptr;
    if (!knob) return;
    // The knob keeps the callback, so it captures a handle and not `this`: once the slider is
    // gone, the callback does nothing.
    engine::Handle<GenericSlider> self(this);
    knob->Initialize(sliderDimensions.x, v, [self](float value, bool updating) {
        if (GenericSlider* slider = self.Get()) slider->OnSlide(value, updating);
    });
}

void GenericSlider::OnSlide(float v, bool updating) {
    currentValue = v;
    if (callbackFn) callbackFn(v, updating);
}

void GenericSlider::ReportFields(engine::Fields& f) const {
    f("knobSprite", knobSprite)("defaultValue", defaultValue)("sliderDimensions", sliderDimensions)("currentValue",
                                                                                                    currentValue);
}

}  // namespace hamfall
