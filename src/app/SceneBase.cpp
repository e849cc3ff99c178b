#include "app/SceneBase.h"

#include "ads/AdManager.h"
#include "app/AdSettings.h"
#include "app/LinkSettings.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "game/Database.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/ScreenAnchor.h"
#include "progress/AchievementManager.h"
#include "rewardlink/StamoraService.h"
#include "ui/AdBreaksSwitch.h"
#include "ui/PanelManager.h"

namespace hamfall {

void CreateCameraAndAnchors() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({1024, 768, -1000});
    cam->AddComponent<engine::Camera>()->fitWidth = 2048;

    struct Anchor {
        const char* name;
        ScreenAnchor::Side side;
    };
    for (const Anchor& a :
         {Anchor{"Anchor_MC", ScreenAnchor::Side::MIDDLE_CENTER}, Anchor{"Anchor_TC", ScreenAnchor::Side::TOP_CENTER},
          Anchor{"Anchor_LC", ScreenAnchor::Side::LEFT_CENTER}})
        engine::GameObject::Create(a.name)->AddComponent<ScreenAnchor>()->side = a.side;
}

void CreateSingletons() {
    // Each Create returns the live instance when there is one.
    GameAudioManager::Create();
    GameManager::Create();
    Database::Create();
    PanelManager::Create();
    AchievementManager::Create();
    // The mediation transport is installed by the application at start-up (App.cpp).
    Orvane::AdManagement::AdManager::Create([](Orvane::AdManagement::AdManager& m) {
        AdSettings::Current().ApplyTo(m);
        // The player may have turned the ads between screens off in the options.
        if (!AdBreaksSwitch::Wanted()) m.interstitialsEnabled = false;
    });
    if (LinkSettings::Current().enabled)
        StamoraService::Create([](StamoraService& s) { LinkSettings::Current().ApplyTo(s); });
}

}  // namespace hamfall
