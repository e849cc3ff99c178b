#include "app/InGameScene.h"

#include "app/SceneBase.h"
#include "combat/BalloonTemplates.h"
#include "combat/BossTemplates.h"
#include "combat/DragonTemplates.h"
#include "combat/FormationTemplates.h"
#include "combat/GunTemplates.h"
#include "combat/PickupTemplates.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "game/ArrowTypes.h"
#include "game/BackgroundManager.h"
#include "game/DayContent.h"
#include "game/GameManager.h"
#include "game/LogDay.h"
#include "game/ParticleFX.h"
#include "game/Spawn.h"
#include "progress/AlertDisplay.h"
#include "progress/LostTreasureDisplay.h"
#include "progress/ScoreLabelAutoUpdate.h"
#include "ui/BackKey.h"
#include "ui/ButtonArrowShop.h"
#include "ui/ButtonPause.h"
#include "ui/FinalBattleClock.h"
#include "ui/PauseOnFocusLoss.h"
#include "ui/PracticeHint.h"
#include "ui/Radio.h"
#include "ui/RadioGroup.h"
#include "util/SceneBuilding.h"

#include <array>
#include <string>

namespace hamfall {

namespace {

using namespace engine;

// The game screen's controls sit in front of the world and the enemies, behind the dimming mask.
constexpr float kHudZ = -200;
constexpr float kTextZ = -2;
constexpr engine::Vector2 kGunPosition{1840, 120};

Transform* Anchor(const char* name) {
    GameObject* o = GameObject::Find(name);
    return o ? &o->GetTransform() : nullptr;
}

// "Day D/40    SCORE: …" on its plate at the top right; the game manager slides it by its local
// position under the top anchor, and the plate goes with it (the summaries hide both).
void BuildScoreLine(Transform* top) {
    GameObject* line = MakeChild("ScoreLabel", {590, -98, kHudZ}, top);
    AddLabel(line, "", 40);
    line->AddComponent<ScoreLabelAutoUpdate>();
    GameObject* plate = MakeChild("ScorePlate", {0, 0, 2}, &line->GetTransform());
    AddSprite(plate, "ui", "score_plate")->GetTransform().SetLocalScale({1.9f, 1, 1});
    // The final battle's name and time left under the plate, hidden on the other days.
    GameObject* clock = MakeChild("FinalBattleClock", {0, -64, 0}, &line->GetTransform());
    AddLabel(clock, "", 42, "body");
    clock->AddComponent<FinalBattleClock>();
}

// What a practice round asks for, at the top centre under the HUD: above the balloons' way and
// clear of the treasures and the score plate.
void BuildPracticeHint(Transform* top) {
    GameObject* o = MakeChild("PracticeHint", {0, -190, kHudZ}, top);
    AddLabel(o, "", 48, "body");
    o->AddComponent<PracticeHint>();
}

// The eight treasures at the top left, each on its slot; a stolen one leaves its slot empty.
void BuildTreasureRow(Transform* top) {
    static const std::array<const char*, LostTreasureDisplay::kTreasures> kTreasures{
        "treasure_crown", "treasure_gem", "treasure_cup",  "treasure_necklace",
        "treasure_coins", "treasure_egg", "treasure_ring", "treasure_box"};
    GameObject* row = MakeChild("LostTreasureDisplay", {-700, -80, kHudZ}, top);
    auto* display = row->AddComponent<LostTreasureDisplay>();
    for (int i = 0; i < LostTreasureDisplay::kTreasures; ++i) {
        GameObject* slot = MakeChild("TreasureSlot" + std::to_string(i), {i * 78.0f, 0, 2}, &row->GetTransform());
        AddSprite(slot, "ui", "treasure_slot")->GetTransform().SetLocalScale({0.62f, 0.62f, 1});
        GameObject* treasure = MakeChild("Treasure" + std::to_string(i), {i * 78.0f, 0, 0}, &row->GetTransform());
        Sprite* sprite = AddSprite(treasure, "treasures", kTreasures[static_cast<std::size_t>(i)]);
        treasure->GetTransform().SetLocalScale({0.55f, 0.55f, 1});
        display->treasures[static_cast<std::size_t>(i)] = sprite;
    }
}

// The five arrow kinds at the bottom left, each with its count; the gun stands at the right, as
// it shoots up and to the left.
void BuildArrowButtons() {
    static const std::array<const char*, kArrowKinds> kKinds{"normal", "multi", "fire", "metal", "heavy"};
    static const std::array<const char*, kArrowKinds> kNames{"RadioNormal", "RadioMulti", "RadioFire", "RadioMetal",
                                                             "RadioHeavy"};
    GameObject* group = MakeChild("ArrowButtonContainer", {420, 92, kHudZ}, nullptr);
    auto* radios = group->AddComponent<RadioGroup>();
    for (int i = 0; i < kArrowKinds; ++i) {
        GameObject* o =
            MakeChild(kNames[static_cast<std::size_t>(i)], {(i - 2) * 150.0f, 0, 0}, &group->GetTransform());
        o->GetTransform().SetLocalScale({0.85f, 0.85f, 1});
        const std::string k = std::string("radio_") + kKinds[static_cast<std::size_t>(i)];
        AddSprite(o, "ui", k + "_normal");
        // Tall enough for a fingertip on a small phone (40 pixels at 800 wide), inside the gap to
        // the next button.
        o->AddComponent<BoxCollider>()->SetSize({130, 124, 8});
        auto* radio = o->AddComponent<Radio>();
        radio->radioNormal = k + "_normal";
        radio->radioSelected = k + "_selected";
        radio->radioDisabled = k + "_disabled";
        radio->upgradedNormal = k + "_upgraded";
        radio->upgradedSelected = k + "_upgraded_selected";
        // The count reads on a small phone too (about 19 pixels high at 800 wide).
        AddLabel(MakeChild("Label", {0, -64, kTextZ}, &o->GetTransform()), "", 58, "body");
        radios->Buttons.push_back(radio);
    }
}

// The pause button at the top left, out of the way of the aim.
void BuildPauseButton(Transform* top) {
    GameObject* o = MakeChild("ButtonPause", {-930, -90, kHudZ}, top);
    o->GetTransform().SetLocalScale({0.8f, 0.8f, 1});
    AddSprite(o, "ui", "button_round_blue");
    auto* button = o->AddComponent<ButtonPause>();
    button->imageNormal = "button_round_blue";
    button->imageSelected = "button_round_blue_pressed";
    AddSprite(MakeChild("Icon", {0, 6, kTextZ}, &o->GetTransform()), "ui", "icon_pause");
}

// The shop button beside the arrow selector, where the player looks for arrows and far from the
// gun's thumb. Its icon is in its art: the gun takes a childless button as one without its
// out-of-ammo hand yet.
void BuildShopButton() {
    GameObject* o = MakeChild("ArrowShop", {880, 92, kHudZ}, nullptr);
    o->GetTransform().SetLocalScale({0.8f, 0.8f, 1});
    AddSprite(o, "shop", "shop_button");
    auto* button = o->AddComponent<ButtonArrowShop>();
    button->imageNormal = "shop_button";
    button->imageSelected = "shop_button_pressed";
}

void BuildInGame() {
    CreateCameraAndAnchors();
    CreateSingletons();
    // Pops, blasts, fireworks and trails of the day.
    ParticleFX::Create();
    // Every enemy template before the spawner looks its formations and bosses up.
    RegisterBalloonTemplates();
    RegisterFormationTemplates();
    RegisterBossTemplates();
    RegisterPickupTemplates();
    RegisterGunTemplates();
    // The dragon between the shop button and the gun, its fly-o-meter at its left; before the
    // background manager, which shows or hides both for the day.
    CreateDragon({1480, 165, -160}, {1175, 175, -160});
    Transform* top = Anchor("Anchor_TC");

    // The day records, read once per visit of the scene, so edited content shows on the next day.
    const DayContent days = DayContent::LoadGameContent();
    if (GameManager* gm = GameManager::GetInstance()) gm->SetInitialDayLength(days.initialDayLength);
    // The spawner wakes first: the background manager's set-up asks it for the day's world.
    GameObject::Create("Spawner")->AddComponent<Spawn>()->ApplyDayContent(days);
    auto* background = GameObject::Create("BackgroundManager")->AddComponent<BackgroundManager>();
    background->helpPanelsDaily = days.helpPanelsDaily;
    AlertDisplay::Create();
    BuildPauseButton(top);
    BuildScoreLine(top);
    BuildTreasureRow(top);
    BuildPracticeHint(top);
    BuildArrowButtons();
    BuildShopButton();
    // The gun at the bottom right: it shoots up and to the left.
    if (GameObject* gun = CreateGun(nullptr)) {
        // Only across: its depth keeps its touch area out of the arrows' way.
        const Vector3 at = gun->GetTransform().Position();
        gun->GetTransform().SetPosition({kGunPosition.x, kGunPosition.y, at.z});
    }
    CreateTriggers(nullptr);

    // Tells the analytics which day this visit of the scene opens with.
    GameObject::Create("LogDay")->AddComponent<LogDay>();

    GameObject* keys = GameObject::Create("DayKeys");
    keys->AddComponent<BackKey>()->where = BackKey::Where::DAY;
    keys->AddComponent<PauseOnFocusLoss>();
}

}  // namespace

void RegisterInGameScene() { SceneManager::Register("_ingame", BuildInGame); }

}  // namespace hamfall
