/*
 * Helpers for building scenes in code: MakeChild creates an object, and AddSprite and AddLabel
 * attach a configured component and return it for further changes.
 */
#include "util/SceneBuilding.h"

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

namespace hamfall {

engine::GameObject* MakeChild(const std::string& name, engine::Vector3 local, engine::Transform* parent) {
    engine::GameObject* o = engine::GameObject::Create(name);
    // Parented before the position is set, so local is measured from the parent.
    if (parent) o->GetTransform().SetParent(parent, false);
    o->GetTransform().SetLocalPosition(local);
    return o;
}

engine::Sprite* AddSprite(engine::GameObject* o, const std::string& collection, const std::string& sprite) {
    engine::Sprite* s = o->AddComponent<engine::Sprite>();
    s->SetSprite(collection, sprite);
    return s;
}

engine::TextLabel* AddLabel(engine::GameObject* o, const std::string& text, float size, const std::string& font,
                            engine::Color color) {
    engine::TextLabel* label = o->AddComponent<engine::TextLabel>();
    label->font = font;
    label->size = size;
    label->SetColor(color);
    // All three channels must exceed 0.9, so near-white counts too; alpha is ignored.
    if (color.r > 0.9f && color.g > 0.9f && color.b > 0.9f) {
        label->outlineColor = kInkColor;
        // The outline grows with the text: size 50 gives width 4.
        label->outlineWidth = size * 0.08f;
    }
    label->SetText(text);
    label->Commit();
    return label;
}

}  // namespace hamfall
