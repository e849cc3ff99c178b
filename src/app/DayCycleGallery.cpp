/*
 * Builds a scene that plays the start of a day over its world. The builder sets up the game
 * manager, camera, anchor and background manager, and the driver's Start then calls StartTheDay,
 * which is late enough for all of those to exist.
 */
#include "app/DayCycleGallery.h"

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "game/BackgroundManager.h"
#include "game/GameManager.h"
#include "game/WorldTemplates.h"

namespace hamfall {

namespace {

using namespace engine;

// Starts the day once the scene is awake, as the menu's Continue does after loading "_ingame".
class DayCycleDriver : public Component {
public:
    void Start() override {
        if (GameManager* manager = GameManager::GetInstance()) manager->StartTheDay();
    }
};

void BuildDayCycle() {
    GameManager* manager = GameManager::Create();
    // The count starts from zero, so 0 stands for day 1.
    manager->EditProgress().SetDayCount(0);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({1024, 768, -1000});
    cam->AddComponent<Camera>()->fitWidth = 2048;

    GameObject* anchor = GameObject::Create("Anchor_MC");
    anchor->GetTransform().SetPosition({1024, 768, 0});

    GameObject::Create("BackgroundManager")->AddComponent<BackgroundManager>();
    GameObject::Create("DayCycleDriver")->AddComponent<DayCycleDriver>();
}

}  // namespace

void RegisterDayCycleGallery() {
    // Registered along with the scene, so the world templates are there before it is built.
    RegisterWorldTemplates();
    SceneManager::Register("_daycycle", BuildDayCycle);
}

}  // namespace hamfall
