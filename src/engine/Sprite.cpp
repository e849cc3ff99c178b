#include "engine/Sprite.h"

#include "engine/Canvas.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/SpriteCollection.h"
#include "engine/Transform.h"

namespace engine {

void Sprite::SetSprite(std::string_view collectionName, std::string_view spriteName) {
    collection = SpriteCollection::Get(collectionName);
    spriteId = collection ? collection->GetSpriteIdByName(spriteName) : -1;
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
    size.x *= flipX ? -scale.x : scale.x;
    size.y *= flipY ? -scale.y : scale.y;
    canvas.DrawImage(*image, t.Position(), size, t.EulerAngles().z, color);
}

void Sprite::ReportFields(Fields& f) const {
    f("collection", collection ? collection->Name() : std::string())("sprite", SpriteName())("spriteId", spriteId)(
        "color", color)("flipX", flipX)("flipY", flipY);
}

}  // namespace engine
