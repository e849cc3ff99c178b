/*
 * Ties a sprite to a collection and an id, and draws it with its object's transform. Name and size
 * are looked up from the definition at each call, giving an empty name or zero size when there is
 * none. Draw picks the image to suit the size on screen, remembering the last drawn size between
 * calls.
 */
#include "engine/Sprite.h"

#include "engine/Canvas.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SpriteCollection.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Sprite::SetSprite(std::string_view collectionName, std::string_view spriteName) {
    collection = SpriteCollection::Get(collectionName);
    spriteId = collection ? collection->GetSpriteIdByName(spriteName) : -1;
    // An empty name gives no warning, so it can be used to show no sprite.
    if (collection && spriteId < 0 && !spriteName.empty()) {
        Log::Warning("The sprite collection '" + std::string(collectionName) + "' has no sprite '" +
                     std::string(spriteName) + "'");
    }
}

void Sprite::SetSprite(SpriteCollection* c, int id) {
    collection = c;
    spriteId = id;
}

const std::string& Sprite::SpriteName() const {
    // Static so that the returned reference stays valid after the call.
    static const std::string none;
    const SpriteDefinition* def = collection ? collection->Sprite(spriteId) : nullptr;
    return def ? def->name : none;
}

Vector2 Sprite::Size() const {
    const SpriteDefinition* def = collection ? collection->Sprite(spriteId) : nullptr;
    return def ? def->size : Vector2{0, 0};
}

void Sprite::Draw(Canvas& canvas) {
    if (!collection) return;
    Image* image = collection->ImageOf(spriteId);
    if (!image) return;
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    Vector2 size = Size();
    // Mirroring is carried as a negative size, so a flip on an axis with negative scale cancels
    // out. The pixel sizes below therefore use absolute values.
    size.x *= flipX ? -scale.x : scale.x;
    size.y *= flipY ? -scale.y : scale.y;
    const float angle = t.EulerAngles().z;
    if (std::fmod(angle, 360.0f) == 0) {
        // Drawn at other than its own size: rasterised at the drawn one, so it is still copied
        // one to one.
        const float pw = std::fabs(size.x) * canvas.PixelsPerUnit(), ph = std::fabs(size.y) * canvas.PixelsPerUnit();
        const int w = std::max(1, static_cast<int>(std::lround(pw))),
                  h = std::max(1, static_cast<int>(std::lround(ph)));
        const bool own = std::fabs(pw - static_cast<float>(image->Width())) <= 0.501f &&
                         std::fabs(ph - static_cast<float>(image->Height())) <= 0.501f;
        // A new size must be seen in two draws running before an image is requested for it, so a
        // sprite that is growing does not ask for one at every draw. After 100 by 50, a first draw
        // at 110 by 50 stretches the default image and a second requests 110 by 50. As w is at
        // least 1, a lastWidth of 0 cannot come from an earlier unrotated draw, and no second draw
        // is awaited then.
        const bool kept = (w == lastWidth && h == lastHeight) || lastWidth == 0;
        lastWidth = w;
        lastHeight = h;
        if (kept && !own) image = collection->ImageOf(spriteId, w, h);
    }
    canvas.DrawImage(*image, t.Position(), size, angle, color);
}

void Sprite::ReportFields(Fields& f) const {
    f("collection", collection ? collection->Name() : std::string())("sprite", SpriteName())("spriteId", spriteId)(
        "color", color)("flipX", flipX)("flipY", flipY);
}

}  // namespace engine
