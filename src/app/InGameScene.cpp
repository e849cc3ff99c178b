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
#include "rewardlink/StamoraManager.h"
#include "rewardlink/StamoraService.h"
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
// Pigs and boss ships rise anywhere left of about 1700 (their entry lanes and widths). The gun
// stands right of them all, as it shoots only up and to the left, and high enough that a full
// pull, which goes right and down, stays in the view on every screen shape; the fly-o-meter
// stands beside it at the edge, the arrow buttons and the shop over it, three a row, and the
// dragon at its left.
constexpr float kStripFirstColumn = 1768;
constexpr float kStripColumnStep = 112;
constexpr int kStripColumns = 3;
constexpr float kStripFirstRow = 400;
constexpr float kStripRowStep = 110;
constexpr engine::Vector2 kGunPosition{1760, 192};
constexpr engine::Vector3 kDragonPosition{1470, 165, -160};
constexpr engine::Vector3 kFlyOMeterPosition{1990, 180, -160};

// The n-th place of the strip's grid, row by row from the bottom left.
engine::Vector3 StripPlace(int n, float z) {
    return {kStripFirstColumn + static_cast<float>(n % kStripColumns) * kStripColumnStep,
            kStripFirstRow + static_cast<float>(n / kStripColumns) * kStripRowStep, z};
}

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

// The five arrow kinds in the strip at the right, each with its count.
void BuildArrowButtons() {
    static const std::array<const char*, kArrowKinds> kKinds{"normal", "multi", "fire", "metal", "heavy"};
    static const std::array<const char*, kArrowKinds> kNames{"RadioNormal", "RadioMulti", "RadioFire", "RadioMetal",
                                                             "RadioHeavy"};
    const Vector3 first = StripPlace(0, kHudZ);
    GameObject* group = MakeChild("ArrowButtonContainer", first, nullptr);
    auto* radios = group->AddComponent<RadioGroup>();
    for (int i = 0; i < kArrowKinds; ++i) {
        GameObject* o =
            MakeChild(kNames[static_cast<std::size_t>(i)], StripPlace(i, kHudZ) - first, &group->GetTransform());
        o->GetTransform().SetLocalScale({0.7f, 0.7f, 1});
        const std::string k = std::string("radio_") + kKinds[static_cast<std::size_t>(i)];
        AddSprite(o, "ui", k + "_normal");
        // Tall enough for a fingertip on a small phone (40 pixels at 800 wide), inside the gap to
        // the next button.
        o->AddComponent<BoxCollider>()->SetSize({150, 150, 8});
        auto* radio = o->AddComponent<Radio>();
        radio->radioNormal = k + "_normal";
        radio->radioSelected = k + "_selected";
        radio->radioDisabled = k + "_disabled";
        radio->upgradedNormal = k + "_upgraded";
        radio->upgradedSelected = k + "_upgraded_selected";
        // The count reads on a small phone too (about 16 pixels high at 800 wide).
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

// The shop button in the strip's place after the arrow buttons, where the player looks for
// arrows. Its icon is in its art: the gun takes a childless button as one without its
// out-of-ammo hand yet.
void BuildShopButton() {
    GameObject* o = MakeChild("ArrowShop", StripPlace(kArrowKinds, kHudZ), nullptr);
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
    // The dragon at the gun's left, its fly-o-meter at the gun's right; before the
    // background manager, which shows or hides both for the day.
    CreateDragon(kDragonPosition, kFlyOMeterPosition);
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
    // The gun at the right: it shoots up and to the left.
    if (GameObject* gun = CreateGun(nullptr)) {
        // Only across: its depth keeps its touch area out of the arrows' way.
        const Vector3 at = gun->GetTransform().Position();
        gun->GetTransform().SetPosition({kGunPosition.x, kGunPosition.y, at.z});
    }
    CreateTriggers(nullptr);

    // Tells the analytics which day this visit of the scene opens with.
    GameObject::Create("LogDay")->AddComponent<LogDay>();

    // The platform link's day starts, where the game has the link.
    if (StamoraService::Instance()) GameObject::Create("StamoraManager")->AddComponent<StamoraManager>();

    GameObject* keys = GameObject::Create("DayKeys");
    keys->AddComponent<BackKey>()->where = BackKey::Where::DAY;
    keys->AddComponent<PauseOnFocusLoss>();
}

}  // namespace

void RegisterInGameScene() { SceneManager::Register("_ingame", BuildInGame); }

}  // namespace hamfall
