#pragma once

#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/IColorable.h"
#include "util/TweenBase.h"

namespace hamfall {

/// Fades the object's colorable component from its colour at start to `endColor`.
class ColorTween : public TweenBase {
public:
    engine::Color EndColor() const { return endColor; }
    void SetEndColor(engine::Color color) { endColor = color; }
    engine::Color StartColor() const { return startColor; }
    /// The colorable found at start; empty before then or when the object has none.
    engine::IColorable* Colorable() const { return colorable.Get(); }

    void ReportFields(engine::Fields& f) const override;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Color endColor;
    engine::Handle<engine::IColorable> colorable;
    engine::Color startColor;
};

}  // namespace hamfall
