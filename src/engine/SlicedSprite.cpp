#include "engine/SlicedSprite.h"

#include "engine/Canvas.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/SpriteCollection.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// A border's length on screen: its own pixels when drawn within rounding of them, so the
// corners are copied one to one.
int OnScreen(float length, int own) {
    if (std::fabs(length - static_cast<float>(own)) <= 0.5f + 1e-3f) return own;
    return std::max(0, static_cast<int>(std::lround(length)));
}

// Two borders that would take more than `whole` shrink together to fill it.
void FitBorders(int& a, int& b, int whole) {
    if (a + b <= whole) return;
    const int total = a + b;
    a = static_cast<int>(std::lround(static_cast<float>(a) * static_cast<float>(whole) / static_cast<float>(total)));
    b = whole - a;
}

}  // namespace

void SlicedSprite::Draw(Canvas& canvas) {
    if (!collection) return;
    Image* image = collection->ImageOf(spriteId);
    if (!image) return;
    const Vector2 own = Size();
    if (own.x <= 0 || own.y <= 0) return;
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    const Vector2 total{dimensions.x * scale.x, dimensions.y * scale.y};
    if (total.x <= 0 || total.y <= 0) return;
    const Vector3 centre = t.Position();

    // The parts are laid out here in whole pixels, so they meet without a gap or an overlap and
    // the corners keep the pixels they were rasterised with.
    const Vector2 topLeft = canvas.ToPixels({centre.x - total.x / 2, centre.y + total.y / 2, 0});
    const Vector2 bottomRight = canvas.ToPixels({centre.x + total.x / 2, centre.y - total.y / 2, 0});
    const int left = static_cast<int>(std::lround(topLeft.x)), right = static_cast<int>(std::lround(bottomRight.x));
    const int top = static_cast<int>(std::lround(topLeft.y)), bottom = static_cast<int>(std::lround(bottomRight.y));
    if (right <= left || bottom <= top) return;

    // In a scaled panel the art is rasterised at the scaled size, so the corners still copy one
    // to one.
    const float ppu = canvas.PixelsPerUnit();
    const int sw = std::max(1, static_cast<int>(std::lround(own.x * scale.x * ppu)));
    const int sh = std::max(1, static_cast<int>(std::lround(own.y * scale.y * ppu)));
    if (std::abs(sw - image->Width()) > 1 || std::abs(sh - image->Height()) > 1)
        image = collection->ImageOf(spriteId, sw, sh);
    const int w = image->Width(), h = image->Height();
    const float px = static_cast<float>(w) / own.x, py = static_cast<float>(h) / own.y;
    int cutLeft = std::clamp(static_cast<int>(std::lround(borderLeft * px)), 0, w);
    int cutRight = std::clamp(static_cast<int>(std::lround(borderRight * px)), 0, w - cutLeft);
    int cutTop = std::clamp(static_cast<int>(std::lround(borderTop * py)), 0, h);
    int cutBottom = std::clamp(static_cast<int>(std::lround(borderBottom * py)), 0, h - cutTop);
    // Screen pixels per image pixel.
    const float sx = scale.x * ppu / px, sy = scale.y * ppu / py;
    int l = OnScreen(static_cast<float>(cutLeft) * sx, cutLeft),
        r = OnScreen(static_cast<float>(cutRight) * sx, cutRight);
    int tp = OnScreen(static_cast<float>(cutTop) * sy, cutTop),
        b = OnScreen(static_cast<float>(cutBottom) * sy, cutBottom);
    // Borders never take more than the whole: on a small size they shrink together.
    FitBorders(l, r, right - left);
    FitBorders(tp, b, bottom - top);

    const int xs[4] = {left, left + l, right - r, right};
    const int ys[4] = {top, top + tp, bottom - b, bottom};
    const int us[4] = {0, cutLeft, w - cutRight, w};
    const int vs[4] = {0, cutTop, h - cutBottom, h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            canvas.DrawImageBox(*image, {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]},
                                {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]}, color);
        }
    }
}

void SlicedSprite::ReportFields(Fields& f) const {
    Sprite::ReportFields(f);
    f("dimensions", dimensions)("borderLeft", borderLeft)("borderRight", borderRight)("borderTop", borderTop)(
        "borderBottom", borderBottom);
}

}  // namespace engine
