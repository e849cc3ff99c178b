/*
 * Keeps a banner strip at its place on the screen and fits its contents to it. Start and
 * LateUpdate both run Place, which takes the strip's centre and size in world units from Layout,
 * then sizes the plate, picture and two labels from them. Children are looked up by name on each
 * pass, and a missing one is skipped.
 */
#include "ads/HouseBannerStrip.h"

#include "ads/ScreenRect.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/SlicedSprite.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

#include <algorithm>

namespace Orvane::AdManagement {

void HouseBannerStrip::Layout(float& centerX, float& centerY, float& width, float& height) const {
    const ScreenRect screen = ScreenRect::Current();
    const int sw = std::max(1, engine::Screen::Width());
    const int sh = std::max(1, engine::Screen::Height());
    // The pixel size is capped at the screen's before conversion, so a banner is never wider or
    // taller than the view.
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
    // A small picture at the strip's left end; beside it the game's name over its line, filling
    // the strip's height (21 and 15 pixels on a 50-pixel strip), smaller where they would run past
    // the strip's end.
    const float pictureSize = h * 0.8f;
    // With w = 320 and h = 50 the margin is 10 and the picture 40, so the text starts at -150
    // without a picture and at -100 with one, leaving a room of 250.
    float textLeft = -w / 2 + h * 0.2f;
    if (engine::Transform* picture = GetTransform().Find("Picture")) {
        if (auto* sprite = picture->GetGameObject().GetComponent<engine::Sprite>()) {
            const engine::Vector2 own = sprite->Size();
            const float scale = own.y > 0 ? pictureSize / own.y : 1;
            picture->SetLocalScale({scale, scale, 1});
            picture->SetLocalPosition({-w / 2 + h * 0.2f + pictureSize / 2, 0, -1});
            textLeft += pictureSize + h * 0.2f;
        }
    }
    const float room = std::max(1.0f, w / 2 - h * 0.2f - textLeft);
    // Text is measured again only when the strip's size changes; the initial -1 values force the
    // first fit.
    const bool refit = h != fittedHeight || w != fittedWidth;
    fittedHeight = h;
    fittedWidth = w;
    const struct {
        const char* name;
        float size, y;
    } rows[] = {{"Name", 0.42f, 0.2f}, {"Line", 0.3f, -0.22f}};
    for (const auto& row : rows) {
        engine::Transform* t = GetTransform().Find(row.name);
        auto* label = t ? t->GetGameObject().GetComponent<engine::TextLabel>() : nullptr;
        if (!label) continue;
        if (refit) {
            // Each refit starts from the full size, so text shrunk for a narrow strip grows back
            // on a wider one.
            label->size = h * row.size;
            label->Commit();
            const float measured = label->MeasuredSize().x;
            if (measured > room) {
                label->size *= room / measured;
                label->Commit();
            }
        }
        // The label's position is the middle of the room, x = 25 in the example above, and is set
        // on every pass.
        t->SetLocalPosition({textLeft + room / 2, h * row.y, -1});
    }
}

}  // namespace Orvane::AdManagement
