#pragma once

#include "engine/IColorable.h"
#include "engine/Renderable.h"
#include "engine/Vector2.h"

#include <string>
#include <string_view>

namespace engine {

class SpriteCollection;

/// A sprite of a collection drawn centred on its object, at the sprite's own size times the
/// object's scale, turned with the object about z, its colour multiplied by `color`.
class Sprite : public Renderable, public IColorable {
public:
    /// Shows sprite `spriteName` of collection `collectionName`; an unknown one shows nothing.
    void SetSprite(std::string_view collectionName, std::string_view spriteName);
    void SetSprite(SpriteCollection* collection, int spriteId);
    /// Another sprite of the same collection.
    void SetSpriteId(int spriteId) { this->spriteId = spriteId; }
    int SpriteId() const { return spriteId; }
    SpriteCollection* Collection() const { return collection; }
    const std::string& SpriteName() const;

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

    bool flipX = false;
    bool flipY = false;

    /// The sprite's own size in world units (0, 0 when none is set).
    Vector2 Size() const;

    void Draw(Canvas& canvas) override;
    void ReportFields(Fields& f) const override;

protected:
    SpriteCollection* collection = nullptr;
    int spriteId = -1;
    Color color = Color::White();

private:
    // The pixel size of the last unturned draw: the first size and one kept from one draw to the
    // next are worth their own raster, one that changes every frame (a growing animation) is not.
    int lastWidth = 0, lastHeight = 0;
};

}  // namespace engine
