#pragma once

#include "ads/AdSize.h"
#include "engine/Component.h"

namespace Orvane::AdManagement {

/// A shown banner's strip: the game's plate with a small picture, the game's name and a line, the banner's size in
/// screen pixels, kept at its place on the screen as the view changes. Banners take no input.
class HouseBannerStrip : public engine::Component {
public:
    AdSize size;
    int positionCode = 0;

    void Start() override;
    void LateUpdate() override;
    /// Places the strip now.
    void Place();

    /// The strip's centre and size in world units on the current screen.
    void Layout(float& centerX, float& centerY, float& width, float& height) const;

    static constexpr float kZ = -990;

private:
    float fittedWidth = -1, fittedHeight = -1;  // the strip's size its line was fitted to
};

}  // namespace Orvane::AdManagement
