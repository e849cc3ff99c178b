/*
 * Shows one world held at a chosen time of day, optionally behind a partly closed black wipe.
 * SetGalleryView stores the choice in three variables that BuildGallery and GalleryView read
 * later, so it has to be called before the scene is built. If the physics gallery is asked for,
 * that is built instead.
 */
#include "app/GalleryScene.h"

#include "app/PhysicsGallery.h"
#include "engine/Camera.h"
#include "engine/CutoffMesh.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "game/BackgroundBase.h"
#include "game/BackgroundManager.h"
#include "game/GameAudioManager.h"
#include "game/WorldTemplates.h"

#include <algorithm>

namespace hamfall {

namespace {

// The defaults show world 1 in the morning; a negative wipe means that no mask is made.
int galleryWorld = 1;
float galleryDusk = 0;
float galleryWipe = -1;

// Freezes the day's two tweens at the chosen moment. It acts in Start: the world's own set-up
// (the sun to its start) runs when the scene has been built.
class GalleryView : public engine::Component {
public:
    void Start() override {
        auto* background = GetGameObject().GetComponent<BackgroundBase>();
        if (!background) return;
        // A dusk of 0 gives the start colour, 1 the destination and 0.5 the midpoint. The sun
        // below uses the same fraction, so sky and sun agree.
        background->ChangeColor(
            engine::Color::LerpUnclamped(background->startColor, background->destinationColor, galleryDusk));
        if (engine::GameObject* sun = background->theSun.Get()) {
            sun->GetTransform().SetLocalPosition(
                engine::Vector3::LerpUnclamped(background->sunStartPos, background->sunDestPost, galleryDusk));
        }
    }
    void ReportFields(engine::Fields& f) const override { f("dusk", galleryDusk); }
};

void BuildGallery() {
    using namespace engine;
    if (GalleryShowsPhysics()) {
        BuildPhysicsGallery();
        return;
    }
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({1024, 768, -1000});
    cam->AddComponent<Camera>()->fitWidth = 2048;

    GameObject* world = Instantiate(Resources::Load(WorldTemplatePath(galleryWorld)), {0, 0, 0}, {0, 0, 0});
    if (!world) return;
    // Has to sit on the world's root, because GalleryView looks for BackgroundBase on its own
    // object.
    world->AddComponent<GalleryView>();

    if (GameAudioManager* audio = GameAudioManager::Create()) {
        audio->PlaySound(BackgroundManager::AmbientForWorld(galleryWorld), true);
    }
    if (galleryWipe >= 0) {
        // The day's black wipe, stopped part of the way; each world shows another pattern.
        GameObject* mask = GameObject::Create("BlackMask");
        mask->GetTransform().SetPosition({1024, 768, -350});
        auto* mesh = mask->AddComponent<CutoffMesh>();
        const auto& patterns = CutoffMesh::PatternNames();
        // Worlds count from 1 and patterns from 0; the remainder wraps round when there are fewer
        // patterns than worlds. With four patterns, world 6 would take index 5 % 4 = 1.
        mesh->SetPattern(patterns[static_cast<std::size_t>(galleryWorld - 1) % patterns.size()]);
        mesh->GetMaterial().SetColor("_Color", Color::Black());
        mesh->GetMaterial().SetFloat("_Cutoff", galleryWipe);
    }
}

}  // namespace

// Out-of-range input is pulled to the nearest limit, so world 0 becomes 1 and 12 becomes 10. The
// wipe is limited only from above, since values below 0 switch it off.
void SetGalleryView(int world, float dusk, float wipe) {
    galleryWorld = std::clamp(world, 1, 10);
    galleryDusk = std::clamp(dusk, 0.0f, 1.0f);
    galleryWipe = std::min(wipe, 1.0f);
}

void RegisterGalleryScene() {
    RegisterWorldTemplates();
    engine::SceneManager::Register("_gallery", BuildGallery);
}

}  // namespace hamfall
