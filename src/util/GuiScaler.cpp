#include "util/GuiScaler.h"

#include "engine/Fields.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

#include <algorithm>

namespace hamfall {

namespace {
// How far each kind of screen shrinks, before the factor is pulled halfway towards 0.92.
constexpr float kNarrowScaleAtSquare = 0.6f;
constexpr float kWideScaleAtSquare = 0.34f;
}  // namespace

float GuiScaler::ScreenDivident() {
    return static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width());
}

void GuiScaler::Awake() {
    originalScale = GetTransform().LocalScale();
    originalPosition = GetTransform().LocalPosition();
    Rescale();
}

// The screen may change size at any time (a window being dragged), so this runs every frame.
void GuiScaler::Update() { Rescale(); }

void GuiScaler::Rescale() {
    const float d = ScreenDivident();
    const float m = std::min(d, 1.0f);
    float f = 1;
    if (rescaleOnNarrowScreen && d > narrowWindowThreshold) {
        f = (narrowWindowThreshold + (kNarrowScaleAtSquare - narrowWindowThreshold) * m) * 0.5f + 0.46f;
    } else if (d < wideWindowThreshold && rescaleOnWideScreen) {
        f = (wideWindowThreshold + (kWideScaleAtSquare - wideWindowThreshold) * m) * 0.5f + 0.46f;
    }
    GetTransform().SetLocalScale(originalScale * f);
    GetTransform().SetLocalPosition(originalPosition * f);
}

void GuiScaler::ReportFields(engine::Fields& f) const {
    f("originalScale", originalScale)("originalPosition", originalPosition)(
        "rescaleOnNarrowScreen", rescaleOnNarrowScreen)("rescaleOnWideScreen", rescaleOnWideScreen);
}

}  // namespace hamfall
