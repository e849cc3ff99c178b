#include "engine/SlicedSprite.h"

#include "engine/Canvas.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/SpriteCollection.h"
#include "engine/Transform.h"

#include <algorithm>

namespace engine {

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

    // Borders never take more than the whole: on a small size they shrink together.
    const float l = borderLeft * scale.x, r = borderRight * scale.x, top = borderTop * scale.y,
                b = borderBottom * scale.y;
    const float fitX = l + r > total.x ? total.x / (l + r) : 1;
    const float fitY = top + b > total.y ? total.y / (top + b) : 1;
    const float xs[4] = {0, l * fitX, total.x - r * fitX, total.x};
    const float ys[4] = {0, b * fitY, total.y - top * fitY, total.y};  // from the bottom
    // The same cuts in image pixels, rows from the top.
    const float px = static_cast<float>(image->Width()) / own.x, py = static_cast<float>(image->Height()) / own.y;
    const float us[4] = {0, borderLeft * px, image->Width() - borderRight * px, static_cast<float>(image->Width())};
    const float vs[4] = {static_cast<float>(image->Height()), image->Height() - borderBottom * py, borderTop * py, 0};
    const Vector2 lowerLeft{centre.x - total.x / 2, centre.y - total.y / 2};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Vector2 size{xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            const PixelRect src{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
            if (size.x <= 0 || size.y <= 0 || src.w <= 0 || src.h <= 0) continue;
            canvas.DrawImageRect(*image, src, {lowerLeft.x + xs[col], lowerLeft.y + ys[row]}, size, color);
        }
    }
}

void SlicedSprite::ReportFields(Fields& f) const {
    Sprite::ReportFields(f);
    f("dimensions", dimensions)("borderLeft", borderLeft)("borderRight", borderRight)("borderTop", borderTop)(
        "borderBottom", borderBottom);
}

}  // namespace engine
