#include "progress/AlertTemplates.h"

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SlicedSprite.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "util/SceneBuilding.h"

#include <algorithm>

namespace hamfall {

namespace {

// Alerts grow to three times their size (the flash message's beat), and a label's text is
// rasterised at its own size: the text is made twice as big and shown at half scale, so it stays
// crisp at the combos' peak and close to it at the flash's.
constexpr float kAlertTextSize = 96;
constexpr float kAlertOversize = 2;
constexpr float kBadgeTextSize = 52;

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

// The badge's backing: the game's plate, cut so its rounded ends keep their shape at any width.
constexpr float kPlateBorder = 54;
constexpr float kPlateHeight = 130;
// The medal sits inside the plate at its left, the name to its right.
constexpr float kMedalScale = 0.8f;
constexpr float kMedalWidth = 120 * kMedalScale;
constexpr float kPlatePadding = 22;
constexpr float kNameGap = 14;
// The name's width when its font cannot be opened: about this many line heights per letter.
constexpr float kLetterWidth = 0.55f;

// The plate with the medal and the achievement's name in ink on it, so the name reads over any
// sky; FitAchievementBadge sizes the plate to the name.
engine::GameObject* BuildAchievementBadge() {
    engine::GameObject* root = engine::GameObject::Create("AchievementBadge");
    auto* plate = root->AddComponent<engine::SlicedSprite>();
    plate->SetSprite("ui", "alert_plate");
    plate->borderLeft = plate->borderRight = plate->borderTop = plate->borderBottom = kPlateBorder;
    plate->dimensions = {kAchievementBadgeMaxWidth, kPlateHeight};
    engine::GameObject* medal = engine::GameObject::Create("Medal");
    medal->GetTransform().SetParent(&root->GetTransform(), false);
    medal->GetTransform().SetLocalScale({kMedalScale, kMedalScale, 1});
    medal->AddComponent<engine::Sprite>()->SetSprite("ui", "badge_on");
    engine::GameObject* name = engine::GameObject::Create("Label");
    name->GetTransform().SetParent(&root->GetTransform(), false);
    auto* label = name->AddComponent<engine::TextLabel>();
    label->font = "display";
    label->size = kBadgeTextSize;
    label->SetColor(kInkColor);
    label->anchor = engine::TextAnchor::MiddleLeft;
    label->alignment = engine::TextAlignment::Left;
    FitAchievementBadge(*root);
    return root;
}

}  // namespace

void FitAchievementBadge(engine::GameObject& badge) {
    auto* plate = badge.GetComponent<engine::SlicedSprite>();
    engine::Transform* medal = badge.GetTransform().Find("Medal");
    engine::Transform* name = badge.GetTransform().Find("Label");
    engine::TextLabel* label = name ? name->GetGameObject().GetComponent<engine::TextLabel>() : nullptr;
    if (!plate || !medal || !label) return;
    float textWidth = label->MeasuredSize().x;
    if (textWidth <= 0)
        textWidth =
            static_cast<float>(engine::TextLabel::StripStyleCodes(label->Text()).size()) * label->size * kLetterWidth;
    const float room = kAchievementBadgeMaxWidth - 2 * kPlatePadding - kMedalWidth - kNameGap;
    // A name too long for the widest plate is drawn smaller instead of past the plate's end.
    const float shrink = textWidth > room ? room / textWidth : 1;
    name->SetLocalScale({shrink, shrink, 1});
    const float width = std::max(kPlateHeight, 2 * kPlatePadding + kMedalWidth + kNameGap + textWidth * shrink);
    plate->dimensions = {width, kPlateHeight};
    const float left = -width / 2 + kPlatePadding;
    medal->SetLocalPosition({left + kMedalWidth / 2, 2, -1});
    name->SetLocalPosition({left + kMedalWidth + kNameGap, 2, -1});
}

void RegisterAlertTemplates() {
    if (!engine::Resources::Load(kAlertLabelPath)) engine::Resources::Register(kAlertLabelPath, BuildAlertLabel);
    if (!engine::Resources::Load(kAchievementBadgePath))
        engine::Resources::Register(kAchievementBadgePath, BuildAchievementBadge);
}

}  // namespace hamfall
