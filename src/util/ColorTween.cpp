/*
 * Finds the colorable once at start, remembers its colour, then writes a linear blend towards the
 * end colour on each update.
 */
#include "util/ColorTween.h"

#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace hamfall {

void ColorTween::OnStart() {
    engine::IColorable* found = GetGameObject().GetComponent<engine::IColorable>();
    colorable = found;
    if (!found) {
        engine::Log::Error(engine::Format("{0} does not have a renderer!", Name()));
        return;
    }
    startColor = found->GetColor();
}

void ColorTween::OnUpdate() {
    // The end colour is read afresh here, so changing it mid-tween bends the fade; a colorable
    // that has gone is skipped.
    if (engine::IColorable* target = colorable.Get()) target->SetColor(startColor + (endColor - startColor) * T());
}

void ColorTween::ReportFields(engine::Fields& f) const {
    TweenBase::ReportFields(f);
    f("endColor", endColor)("colorable", colorable)("startColor", startColor);
}

}  // namespace hamfall
