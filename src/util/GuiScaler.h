#pragma once

#include "engine/Component.h"
#include "engine/Vector3.h"

namespace hamfall {

/// Shrinks a piece of the interface, with its distance from its parent, on screens whose
/// proportions would crowd it: tall-ish ones (4:3 and squarer) and, on request, very wide
/// ones. The layout's own scale and position are captured once, on creation.
class GuiScaler : public engine::Component {
public:
    /// Height/width above which a screen counts as narrow (16:9 is 0.5625).
    static constexpr float narrowWindowThreshold = 0.7f;
    /// Height/width below which a screen counts as wide.
    static constexpr float wideWindowThreshold = 0.54f;

    bool RescaleOnNarrowScreen() const { return rescaleOnNarrowScreen; }
    void SetRescaleOnNarrowScreen(bool value) { rescaleOnNarrowScreen = value; }
    bool RescaleOnWideScreen() const { return rescaleOnWideScreen; }
    void SetRescaleOnWideScreen(bool value) { rescaleOnWideScreen = value; }
    engine::Vector3 OriginalScale() const { return originalScale; }
    engine::Vector3 OriginalPosition() const { return originalPosition; }

    void Awake() override;
    void Update() override;
    void ReportFields(engine::Fields& f) const override;

private:
    /// Screen height divided by width.
    static float ScreenDivident();
    void Rescale();

    engine::Vector3 originalScale;
    engine::Vector3 originalPosition;
    bool rescaleOnNarrowScreen = true;
    bool rescaleOnWideScreen = false;
};

}  // namespace hamfall
