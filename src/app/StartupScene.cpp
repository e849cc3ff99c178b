/*
 * Builds the opening screen, with a world behind the title, and adds the Init component that
 * carries on from there. The camera, anchors and singletons come first, because the banner is hung
 * on an anchor found by name.
 */
#include "app/StartupScene.h"

#include "app/SceneBase.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "game/Init.h"
#include "game/WorldTemplates.h"
#include "util/SceneBuilding.h"

namespace hamfall {

namespace {

using engine::GameObject;

constexpr float kWorldZ = 120;

void BuildStartup() {
    CreateCameraAndAnchors();
    CreateSingletons();
    // Registers the templates only if world 1 cannot be loaded yet, so building this scene again
    // does not repeat it. The next line needs that template.
    if (!engine::Resources::Load(WorldTemplatePath(1))) RegisterWorldTemplates();
    engine::Instantiate(engine::Resources::Load(WorldTemplatePath(1)), {0, 0, kWorldZ}, {0, 0, 0});
    GameObject* top = GameObject::Find("Anchor_TC");
    // The banner hangs 420 units below the top anchor; without the anchor it would be placed at y
    // -420 in the world.
    CreateTitleBanner(0, -420, -30, 1, top ? &top->GetTransform() : nullptr);
    GameObject::Create("Init")->AddComponent<Init>();
}

}  // namespace

// A null parent is allowed, and the position then counts in world space. The text is a child of
// the banner, so it moves and scales with it.
GameObject* CreateTitleBanner(float x, float y, float z, float scale, engine::Transform* parent) {
    GameObject* banner = GameObject::Create("TitleBanner");
    if (parent) banner->GetTransform().SetParent(parent, false);
    banner->GetTransform().SetLocalPosition({x, y, z});
    banner->GetTransform().SetLocalScale({scale, scale, 1});
    banner->AddComponent<engine::Sprite>()->SetSprite("ui", "title_banner");

    GameObject* title = GameObject::Create("TitleText");
    title->GetTransform().SetParent(&banner->GetTransform(), false);
    // On the banner's pink middle, which sits a little above the art's centre.
    title->GetTransform().SetLocalPosition({0, 12, -2});
    auto* label = title->AddComponent<engine::TextLabel>();
    label->font = "display";
    label->size = 150;
    label->SetColor(engine::Color::White());
    label->outlineWidth = 12;
    label->outlineColor = kInkColor;
    label->SetText("Hamfall");
    label->Commit();
    return banner;
}

void RegisterStartupScene() { engine::SceneManager::Register("_init", BuildStartup); }

}  // namespace hamfall
