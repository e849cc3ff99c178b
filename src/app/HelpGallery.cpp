/*
 * Shows a single help panel, or four pointing hands, over a world. The builder creates the
 * managers, camera, anchor and world, then leaves the choice from the environment in a
 * HelpGalleryStarter. Its Start hands that id to the PanelManager, or for "hands" makes four
 * targets and asks for a hand at each.
 */
#include "app/HelpGallery.h"

#include "combat/TouchManager.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/ScreenAnchor.h"
#include "game/WorldTemplates.h"
#include "ui/PanelManager.h"

#include <cstdlib>
#include <string>

namespace hamfall {

namespace {

using namespace engine;

// Shows the chosen panel once the singletons have started (the panel manager reads its
// catalogue and the screen then).
class HelpGalleryStarter : public Component {
public:
    // Filled in by the builder after the component is added and read only in Start.
    std::string panelId;

    void Start() override {
        PanelManager* pm = PanelManager::GetInstance();
        if (!pm) return;
        if (panelId == "hands") {
            ShowHands(*pm);
            return;
        }
        if (!pm->ShowPanel(panelId)) Log::Error("_helpgallery: cannot show the panel \"" + panelId + "\"");
    }

private:
    // Each target is passed to InitHand by name, so it is created first and its name has to be
    // unique: TargetTL, TargetTR, TargetBR and TargetBL.
    static void ShowHands(PanelManager& pm) {
        const char* const directions[] = {"TL", "TR", "BR", "BL"};
        for (int i = 0; i < 4; ++i) {
            const std::string name = std::string("Target") + directions[i];
            GameObject* target = GameObject::Create(name);
            // The targets stand in a row 420 apart, at x 400, 820, 1240 and 1660, inside the
            // 2048-wide view.
            target->GetTransform().SetPosition({400.0f + 420.0f * i, 768, -20});
            target->GetTransform().SetLocalScale({4, 4, 1});
            target->AddComponent<Sprite>()->SetSprite("ui", "page_dot_on");
            pm.InitHand(name, directions[i], {0, 0, -10}, 0);
        }
    }
};

void BuildHelpGallery() {
    TouchManager::Create();
    // Audio and game managers are kept if they exist already.
    if (!GameAudioManager::GetInstance()) GameAudioManager::Create();
    if (!GameManager::GetInstance()) GameManager::Create();
    PanelManager::Create();

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({1024, 768, -1000});
    cam->AddComponent<Camera>()->fitWidth = 2048;
    // Panels hang under the centre of the visible screen, as in the game's scenes.
    GameObject::Create("Anchor_MC")->AddComponent<ScreenAnchor>()->side = ScreenAnchor::Side::MIDDLE_CENTER;

    if (!Resources::Load(WorldTemplatePath(2))) RegisterWorldTemplates();
    Instantiate(Resources::Load(WorldTemplatePath(2)), {0, 0, 0}, {0, 0, 0});

    const char* chosen = std::getenv("HAMFALL_HELP_GALLERY");
    auto* starter = GameObject::Create("HelpGallery")->AddComponent<HelpGalleryStarter>();
    // An unset variable and an empty one both lead to the default panel. An unknown id is kept as
    // it is, and a failed ShowPanel is then logged in Start.
    starter->panelId = chosen && *chosen ? chosen : "MainMenuHelpPanel";
}

}  // namespace

void RegisterHelpGallery() { SceneManager::Register("_helpgallery", BuildHelpGallery); }

}  // namespace hamfall
