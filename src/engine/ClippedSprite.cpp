/*
 * Draws the visible part of a sprite by cutting the same fraction out of the image and out of the
 * sprite's world rectangle, so the picture is cropped and not squeezed.
 */
#include "engine/ClippedSprite.h"

#include "engine/Canvas.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/SpriteCollection.h"
#include "engine/Transform.h"

#include <algorithm>

namespace engine {

void ClippedSprite::Draw(Canvas& canvas) {
    if (!collection) return;
    Image* image = collection->ImageOf(spriteId);
    if (!image) return;
    const float left = std::clamp(clipBottomLeft.x, 0.0f, 1.0f), right = std::clamp(clipTopRight.x, 0.0f, 1.0f);
    const float bottom = std::clamp(clipBottomLeft.y, 0.0f, 1.0f), top = std::clamp(clipTopRight.y, 0.0f, 1.0f);
    // An empty or reversed clip draws nothing, for example a bar at zero.
    if (right <= left || top <= bottom) return;
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    const Vector2 own = Size();
    const Vector2 full{own.x * scale.x, own.y * scale.y};
    const Vector3 c = t.Position();
    const float w = static_cast<float>(image->Width()), h = static_cast<float>(image->Height());
    // Clip fractions rise from the bottom but image rows count from the top, hence 1 - top:
    // clipping 0 to 0.25 of a 100-pixel-high image reads 25 rows from y 75.
    const PixelRect src{left * w, (1 - top) * h, (right - left) * w, (top - bottom) * h};
    canvas.DrawImageRect(*image, src, {c.x - full.x / 2 + left * full.x, c.y - full.y / 2 + bottom * full.y},
                         {(right - left) * full.x, (top - bottom) * full.y}, color);
}

void ClippedSprite::ReportFields(Fields& f) const {
    Sprite::ReportFields(f);
    f("clipBottomLeft", clipBottomLeft)("clipTopRight", clipTopRight);
}

}  // namespace engine
