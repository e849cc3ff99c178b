#include "progress/AlertTemplates.h"

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "util/SceneBuilding.h"

namespace hamfall {

namespace {

// Alerts grow to three times their size (the flash message's beat), and a label's text is
// rasterised at its own size: the text is made twice as big and shown at half scale, so it stays
// crisp at the combos' peak and close to it at the flash's.
constexpr float kAlertTextSize = 96;
constexpr float kAlertOversize = 2;
constexpr float kBadgeTextSize = 56;

engine::TextLabel* WhiteText(engine::GameObject* o, float size) {
    auto* label = o->AddComponent<engine::TextLabel>();
    label->font = "display";
    label->size = size;
    label->SetColor(engine::Color::White());
    label->outlineColor = kInkColor;
    label->outlineWidth = size * 0.08f;
    return label;
}

engine::GameObject* BuildAlertLabel() {
    engine::GameObject* root = engine::GameObject::Create("Label");
    engine::GameObject* text = engine::GameObject::Create("Text");
    text->GetTransform().SetParent(&root->GetTransform(), false);
    text->GetTransform().SetLocalScale({1 / kAlertOversize, 1 / kAlertOversize, 1});
    WhiteText(text, kAlertTextSize * kAlertOversize);
    return root;
}

// The medal with the achievement's name to its right; the name's left edge is fixed so a long
// name grows away from the medal instead of over it.
engine::GameObject* BuildAchievementBadge() {
    engine::GameObject* root = engine::GameObject::Create("AchievementBadge");
    root->AddComponent<engine::Sprite>()->SetSprite("ui", "badge_on");
    engine::GameObject* name = engine::GameObject::Create("Label");
    name->GetTransform().SetParent(&root->GetTransform(), false);
    name->GetTransform().SetLocalPosition({72, 4, -1});
    engine::TextLabel* label = WhiteText(name, kBadgeTextSize);
    label->anchor = engine::TextAnchor::MiddleLeft;
    label->alignment = engine::TextAlignment::Left;
    return root;
}

}  // namespace

void RegisterAlertTemplates() {
    if (!engine::Resources::Load(kAlertLabelPath)) engine::Resources::Register(kAlertLabelPath, BuildAlertLabel);
    if (!engine::Resources::Load(kAchievementBadgePath))
        engine::Resources::Register(kAchievementBadgePath, BuildAchievementBadge);
}

}  // namespace hamfall
