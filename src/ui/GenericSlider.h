#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"

#include <functional>

namespace engine {
class GameObject;
}

namespace hamfall {

/// A horizontal slider (the volumes): a sliced track sprite with a Knob under it. Its value
/// runs from 0 at the knob's local x 0 to 1 at the track's width.
class GenericSlider : public engine::Component {
public:
    using Callback = std::function<void(float value, bool updating)>;

    /// The knob's object, under the track.
    engine::Handle<engine::GameObject> knobSprite;
    float defaultValue = 0;
    engine::Vector2 sliderDimensions;
    float currentValue = 0;
    Callback callbackFn;

    /// Sets the value and moves the knob to it; no callback.
    void SetValue(float v);
    float GetValue() const { return currentValue; }
    /// Stores the handler told of every change: the value and whether a drag goes on.
    void SetCallback(Callback callback) { callbackFn = std::move(callback); }

    void Start() override;
    void ReportFields(engine::Fields& f) const override;

private:
    void Place(float v);
    void OnSlide(float v, bool updating);
};

}  // namespace hamfall
