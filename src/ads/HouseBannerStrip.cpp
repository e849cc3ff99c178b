#include "ads/HouseBannerStrip.h"

#include "ads/ScreenRect.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/SlicedSprite.h"
#include "engine/TextLabel.h"

#include <algorithm>

namespace Orvane::AdManagement {

void HouseBannerStrip::Layout(float& centerX, float& centerY, float& width, float& height) const {
    const ScreenRect screen = ScreenRect::Current();
    const int sw = std::max(1, engine::Screen::Width());
    const int sh = std::max(1, engine::Screen::Height());
    width = static_cast<float>(std::min(size.PixelWidth(sw), sw)) * screen.unitsPerPixel;
    height = static_cast<float>(std::min(size.PixelHeight(sh), sh)) * screen.unitsPerPixel;
    const float left = screen.lowerLeft.x, bottom = screen.lowerLeft.y;
    const float right = left + screen.width, top = bottom + screen.height;
    // The SDK's codes: 0 top, 1 bottom, 2 top left, 3 top right, 4 bottom left, 5 bottom right,
    // 6 centre; anything else reads as top.
    const bool isTop =
        positionCode == 0 || positionCode == 2 || positionCode == 3 || positionCode < 0 || positionCode > 6;
    const bool isBottom = positionCode == 1 || positionCode == 4 || positionCode == 5;
    centerY = isTop ? top - height / 2 : isBottom ? bottom + height / 2 : (top + bottom) / 2;
    if (positionCode == 2 || positionCode == 4)
        centerX = left + width / 2;
    else if (positionCode == 3 || positionCode == 5)
        centerX = right - width / 2;
    else
        centerX = (left + right) / 2;
}

void HouseBannerStrip::Start() { Place(); }
void HouseBannerStrip::LateUpdate() { Place(); }

void HouseBannerStrip::Place() {
    float x = 0, y = 0, w = 0, h = 0;
    Layout(x, y, w, h);
    GetTransform().SetPosition({x, y, kZ});
    if (auto* plate = GetGameObject().GetComponent<engine::SlicedSprite>()) plate->dimensions = {w, h};
    // The line fills most of the strip's height (26 pixels on a 50-pixel strip), smaller
    // where it would run past the strip's ends.
    if (auto* label = GetGameObject().GetComponentInChildren<engine::TextLabel>()) {
        if (h != fittedHeight || w != fittedWidth) {
            fittedHeight = h;
            fittedWidth = w;
            const float textSize = h * 0.52f;
            label->size = textSize;
            label->Commit();
            const float rendered = label->RenderedSize().x;
            if (rendered > w * 0.9f) {
                label->size = textSize * w * 0.9f / rendered;
                label->Commit();
            }
        }
    }
}

}  // namespace Orvane::AdManagement
