/*
 * Builds a developer scene for trying the platform client by hand. BuildScene sets up the
 * managers, the client, a camera and a world as background, then either hands over to the gallery
 * or lets BuildSample lay out a QR picture, a code label and four buttons. The Sample component
 * receives pointers to those parts; this code only creates and places them and gives the buttons
 * no actions.
 */
#include "rewardlink/StamoraSampleScene.h"

#include "combat/TouchManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Picture.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/ScreenAnchor.h"
#include "game/WorldTemplates.h"
#include "rewardlink/Sample.h"
#include "rewardlink/StamoraGallery.h"
#include "rewardlink/StamoraManager.h"
#include "rewardlink/StamoraService.h"
#include "ui/GenericButton.h"
#include "ui/PanelManager.h"
#include "util/SceneBuilding.h"

#include <cstdlib>
#include <string>

namespace hamfall {

namespace {

using engine::GameObject;

// The caption is a child object of the button, at z -1 and so on the camera's side of the sprite.
GenericButton* PlainButton(GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Vector3 at) {
    GameObject* o = MakeChild(name, at, &parent->GetTransform());
    AddSprite(o, "ui", "button_big_blue");
    auto* button = o->AddComponent<GenericButton>();
    button->imageNormal = "button_big_blue";
    button->imageSelected = "button_big_blue_pressed";
    // The longest caption, ACHIEVEMENTS, keeps clear of the button's rim at this size.
    AddLabel(MakeChild("Caption", {0, 8, -1}, &o->GetTransform()), caption, 42);
    return button;
}

void BuildSample(GameObject* anchor) {
    // Positions below are relative to the anchor at the middle of the screen. The camera looks
    // from z -1000, so -300 brings the sample forward, ahead of the world behind it.
    GameObject* root = MakeChild("Sample", {0, 0, -300}, &anchor->GetTransform());
    auto* sample = root->AddComponent<Sample>();
    GameObject* qr = MakeChild("QrImage", {-420, 60, -1}, &root->GetTransform());
    auto* picture = qr->AddComponent<engine::Picture>();
    picture->size = {500, 500};
    sample->qrImage = picture;
    sample->userCodeText = AddLabel(MakeChild("UserCode", {-420, -320, -1}, &root->GetTransform()), "", 60);
    // The four buttons form a column at x 420, 200 apart from 330 down to -270, across from the QR
    // picture at x -420.
    sample->loginButton = PlainButton(root, "LoginButton", "LOG IN", {420, 330, -1});
    sample->logoutButton = PlainButton(root, "LogoutButton", "LOG OUT", {420, 130, -1});
    sample->achievementsButton = PlainButton(root, "AchievementsButton", "ACHIEVEMENTS", {420, -70, -1});
    sample->collectFirstAchievementButton = PlainButton(root, "CollectButton", "COLLECT FIRST", {420, -270, -1});
}

void BuildScene() {
    TouchManager::Create();
    // The audio and game managers may already exist when this scene is loaded, and are then kept
    // instead of being made twice.
    if (!GameAudioManager::GetInstance()) GameAudioManager::Create();
    if (!GameManager::GetInstance()) GameManager::Create();
    PanelManager::Create();
    // The app sets the client's settings where it makes one; a bare one serves otherwise.
    if (!StamoraService::Instance()) StamoraService::Create();
    GameObject::Create("StamoraManager")->AddComponent<StamoraManager>();

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // Half of the 2048 width is 1024, so the view spans x 0 to 2048.
    cam->GetTransform().SetPosition({1024, 768, -1000});
    cam->AddComponent<engine::Camera>()->fitWidth = 2048;
    GameObject* anchor = GameObject::Create("Anchor_MC");
    anchor->AddComponent<ScreenAnchor>()->side = ScreenAnchor::Side::MIDDLE_CENTER;

    // The templates are registered only if this one cannot be loaded yet; the load is then
    // repeated, as the first result was empty.
    if (!engine::Resources::Load(WorldTemplatePath(2))) RegisterWorldTemplates();
    engine::Instantiate(engine::Resources::Load(WorldTemplatePath(2)), {0, 0, 0}, {0, 0, 0});

    const char* gallery = std::getenv("HAMFALL_STAMORA_GALLERY");
    // An empty variable counts as not set and gives the sample. Otherwise the gallery takes the
    // scene and the sample is not built.
    if (gallery && *gallery) {
        GameObject::Create("StamoraGallery")->AddComponent<StamoraGallery>()->shown = gallery;
        return;
    }
    BuildSample(anchor);
}

}  // namespace

// Only hands over the builder under the scene's name; the objects are made when BuildScene runs.
void RegisterStamoraSampleScene() { engine::SceneManager::Register("_stamorasample", BuildScene); }

}  // namespace hamfall
