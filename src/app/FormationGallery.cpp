#include "app/FormationGallery.h"

#include "app/GalleryBackdrop.h"
#include "combat/Balloon.h"
#include "combat/BalloonTemplates.h"
#include "combat/FormationTemplates.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Renderable.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/TextLabel.h"
#include "game/DayContent.h"
#include "game/ParticleFX.h"
#include "game/Spawn.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace hamfall {

namespace {

using namespace engine;

// Nine formations side by side need about twice the game's view.
constexpr float kViewWidth = 4096;
constexpr float kColumnWidth = kViewWidth / 9;
// Low enough that pigs stay under their escape height (the game's view top) for a while.
constexpr float kStartY = 300;
constexpr float kPopAfter = 2;

// Bursts the first balloon of every formation once, to show how the rest tips and hangs.
class GalleryPopper : public Component {
public:
    std::vector<Handle<GameObject>> formations;

    void Start() override { StartCoroutine(PopLater()); }

    Routine PopLater() {
        co_await WaitForSeconds(kPopAfter);
        for (const auto& f : formations) {
            GameObject* root = f.Get();
            if (!root) continue;
            for (Transform* child : root->GetTransform().Children()) {
                if (auto* b = child->GetGameObject().GetComponent<Balloon>()) {
                    b->DestroyBalloon();
                    break;
                }
            }
        }
    }
};

int ShownVariant() {
    const char* v = std::getenv("HAMFALL_FORMATION_VARIANT");
    const int n = v ? std::atoi(v) : 0;
    return n >= 0 && n <= 2 ? n : 0;
}

void BuildGallery() {
    RegisterBalloonTemplates();
    RegisterFormationTemplates();
    ParticleFX::Create();

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    const float viewHeight = kViewWidth * 9 / 16;
    cam->GetTransform().SetPosition({kViewWidth / 2, viewHeight / 2, -1000});
    cam->AddComponent<Camera>()->fitWidth = kViewWidth;

    GameObject* sky = GameObject::Create("Sky");
    sky->GetTransform().SetPosition({kViewWidth / 2, viewHeight / 2, 4000});
    sky->AddComponent<GalleryBackdrop>()->color = {0.45f, 0.68f, 0.9f, 1};

    // Balloons climb only under a spawner in a moving play state; without a game manager it
    // sends nothing of its own.
    GameObject* spawner = GameObject::Create("Spawner");
    spawner->AddComponent<Spawn>()->currentPlayState = PlayState::PLAYING;

    const int variant = ShownVariant();
    auto* popper = std::getenv("HAMFALL_FORMATION_POP")
                       ? GameObject::Create("FormationPopper")->AddComponent<GalleryPopper>()
                       : nullptr;
    for (int kind = 0; kind < 9; ++kind) {
        const int number = 9 * variant + kind;
        const float x = kColumnWidth * (static_cast<float>(kind) + 0.5f);
        GameObject* f = Instantiate(Resources::Load(DayContent::FormationPath(number)), {x, kStartY, -1}, {});
        if (!f) continue;
        // The game's side springs hold balloons in a 2048-wide view; this one is wider.
        for (Balloon* b : f->GetComponentsInChildren<Balloon>()) {
            b->leftLimit = 1;
            b->rightLimit = kViewWidth;
        }
        if (popper) popper->formations.push_back(f);

        GameObject* label = GameObject::Create(std::string("Label ") + kFormationKinds[kind]);
        label->GetTransform().SetPosition({x, 60, -100});
        auto* text = label->AddComponent<TextLabel>();
        text->size = 44;
        text->outlineWidth = 4;
        text->outlineColor = Color(0.23f, 0.14f, 0.08f, 1);
        text->SetText(std::to_string(number) + " " + kFormationKinds[kind]);
    }
}

}  // namespace

void RegisterFormationGallery() { SceneManager::Register("_formations", BuildGallery); }

}  // namespace hamfall
