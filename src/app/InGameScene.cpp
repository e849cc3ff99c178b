#include "app/InGameScene.h"

#include "app/SceneBase.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "game/ArrowTypes.h"
#include "game/BackgroundManager.h"
#include "game/GameManager.h"
#include "progress/LostTreasureDisplay.h"
#include "progress/ScoreLabelAutoUpdate.h"
#include "ui/BackKey.h"
#include "ui/PauseOnFocusLoss.h"
#include "ui/Radio.h"
#include "ui/RadioGroup.h"

#include <array>
#include <string>

namespace hamfall {

namespace {

using namespace engine;

// The game screen's controls sit in front of the world and the enemies, behind the dimming mask.
constexpr float kHudZ = -200;
constexpr float kTextZ = -2;
constexpr Color kInk{0.29f, 0.17f, 0.1f, 1};

GameObject* Child(const std::string& name, Vector3 local, Transform* parent) {
    GameObject* o = GameObject::Create(name);
    if (parent) o->GetTransform().SetParent(parent, false);
    o->GetTransform().SetLocalPosition(local);
    return o;
}

Sprite* Image(GameObject* o, const std::string& collection, const std::string& sprite) {
    Sprite* s = o->AddComponent<Sprite>();
    s->SetSprite(collection, sprite);
    return s;
}

// White text with a dark outline reads over any sky.
TextLabel* Text(GameObject* o, const std::string& text, float size, const std::string& font) {
    TextLabel* label = o->AddComponent<TextLabel>();
    label->font = font;
    label->size = size;
    label->SetColor(Color::White());
    label->outlineColor = kInk;
    label->outlineWidth = 3;
    label->SetText(text);
    label->Commit();
    return label;
}

Transform* Anchor(const char* name) {
    GameObject* o = GameObject::Find(name);
    return o ? &o->GetTransform() : nullptr;
}

// "Day D/40    SCORE: …" on its plate at the top right; the game manager slides it by its local
// position under the top anchor.
void BuildScoreLine(Transform* top) {
    GameObject* plate = Child("ScorePlate", {590, -98, kHudZ + 2}, top);
    Image(plate, "ui", "score_plate")->GetTransform().SetLocalScale({1.9f, 1, 1});
    GameObject* line = Child("ScoreLabel", {590, -98, kHudZ}, top);
    Text(line, "", 40, "display");
    line->AddComponent<ScoreLabelAutoUpdate>();
}

// The eight treasures at the top left, each on its slot; a stolen one leaves its slot empty.
void BuildTreasureRow(Transform* top) {
    static const std::array<const char*, LostTreasureDisplay::kTreasures> kTreasures{
        "treasure_crown", "treasure_gem", "treasure_cup", "treasure_necklace",
        "treasure_coins", "treasure_egg", "treasure_ring", "treasure_box"};
    GameObject* row = Child("LostTreasureDisplay", {-700, -80, kHudZ}, top);
    auto* display = row->AddComponent<LostTreasureDisplay>();
    for (int i = 0; i < LostTreasureDisplay::kTreasures; ++i) {
        GameObject* slot = Child("TreasureSlot" + std::to_string(i), {i * 78.0f, 0, 2}, &row->GetTransform());
        Image(slot, "ui", "treasure_slot")->GetTransform().SetLocalScale({0.62f, 0.62f, 1});
        GameObject* treasure = Child("Treasure" + std::to_string(i), {i * 78.0f, 0, 0}, &row->GetTransform());
        Sprite* sprite = Image(treasure, "treasures", kTreasures[static_cast<std::size_t>(i)]);
        treasure->GetTransform().SetLocalScale({0.55f, 0.55f, 1});
        display->treasures[static_cast<std::size_t>(i)] = sprite;
    }
}

// The five arrow kinds at the bottom right, each with its count.
void BuildArrowButtons() {
    static const std::array<const char*, kArrowKinds> kKinds{"normal", "multi", "fire", "metal", "heavy"};
    static const std::array<const char*, kArrowKinds> kNames{"RadioNormal", "RadioMulti", "RadioFire", "RadioMetal",
                                                             "RadioHeavy"};
    GameObject* group = Child("ArrowButtonContainer", {1550, 92, kHudZ}, nullptr);
    auto* radios = group->AddComponent<RadioGroup>();
    for (int i = 0; i < kArrowKinds; ++i) {
        GameObject* o = Child(kNames[static_cast<std::size_t>(i)], {(i - 2) * 150.0f, 0, 0}, &group->GetTransform());
        o->GetTransform().SetLocalScale({0.85f, 0.85f, 1});
        const std::string k = std::string("radio_") + kKinds[static_cast<std::size_t>(i)];
        Image(o, "ui", k + "_normal");
        auto* radio = o->AddComponent<Radio>();
        radio->radioNormal = k + "_normal";
        radio->radioSelected = k + "_selected";
        radio->radioDisabled = k + "_disabled";
        radio->upgradedNormal = k + "_upgraded";
        radio->upgradedSelected = k + "_upgraded_selected";
        Text(Child("Label", {0, -62, kTextZ}, &o->GetTransform()), "", 40, "body");
        radios->Buttons.push_back(radio);
    }
}

void BuildInGame() {
    CreateCameraAndAnchors();
    CreateSingletons();
    Transform* top = Anchor("Anchor_TC");

    GameObject::Create("BackgroundManager")->AddComponent<BackgroundManager>();
    BuildScoreLine(top);
    BuildTreasureRow(top);
    BuildArrowButtons();

    GameObject* keys = GameObject::Create("DayKeys");
    keys->AddComponent<BackKey>()->where = BackKey::Where::DAY;
    keys->AddComponent<PauseOnFocusLoss>();
}

}  // namespace

void RegisterInGameScene() { SceneManager::Register("_ingame", BuildInGame); }

}  // namespace hamfall
