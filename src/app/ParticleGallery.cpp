/*
 * Builds a scene that lays out particle effects in a grid and keeps replaying them. BuildGallery
 * sets up the camera, backdrop and ParticleFX, asks ShownIds which effects to show, and gives the
 * driver one cell per id with a label below it. From then on the driver's coroutine works through
 * those cells, round after round.
 */
#include "app/ParticleGallery.h"

#include "app/GalleryBackdrop.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderable.h"
#include "engine/SceneManager.h"
#include "engine/TextLabel.h"
#include "game/ParticleFX.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hamfall {

namespace {

using namespace engine;

constexpr float kReplaySeconds = 2.5f;
constexpr int kColumns = 4;

// Plays every effect at its cell, again and again; looping effects once, while they last.
class GalleryDriver : public Component {
public:
    struct Cell {
        std::string id;
        Vector3 position;
        // Set only when the cell's effect turned out to loop; while it holds, Replay skips the
        // cell. It stays empty for one-shot effects, so these start again each round.
        Handle<GameObject> looping;
    };
    std::vector<Cell> cells;

    void Start() override { StartCoroutine(Replay()); }

    Routine Replay() {
        for (;;) {
            ParticleFX* fx = ParticleFX::GetInstance();
            for (Cell& cell : cells) {
                if (!fx || cell.looping) continue;
                GameObject* effect = fx->PlayParticleEffect(cell.id, cell.position, 0, nullptr);
                if (effect && Loops(*effect)) cell.looping = effect;
            }
            // The wait sits outside the loop over the cells, so no reference into the vector is
            // held while the coroutine is suspended.
            co_await WaitForSeconds(kReplaySeconds);
        }
    }

private:
    // One looping system is enough to count the whole effect as looping. Replaying such an effect
    // would add another endless copy every 2.5 seconds.
    static bool Loops(const GameObject& effect) {
        for (const ParticleSystem* s : effect.GetComponentsInChildren<ParticleSystem>())
            if (s->settings.looping) return true;
        return false;
    }
};

// Every effect, or only those named (comma-separated) in HAMFALL_PARTICLE_GALLERY, to look at
// a few at a time.
std::vector<std::string> ShownIds(const ParticleFX& fx) {
    std::set<std::string, std::less<>> wanted;
    if (const char* only = std::getenv("HAMFALL_PARTICLE_GALLERY")) {
        std::string_view rest(only);
        while (!rest.empty()) {
            // Without a comma, substr takes all that is left and the loop ends. Spaces are kept:
            // "a, b" asks for "a" and " b".
            const std::size_t comma = rest.find(',');
            wanted.emplace(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }
    // The order is that of the effect list, not of the variable. Unknown names are ignored, and an
    // unset or empty variable shows everything.
    std::vector<std::string> ids;
    for (const ParticleEffect& e : fx.particleEffects)
        if (wanted.empty() || wanted.count(e.id)) ids.push_back(e.id);
    return ids;
}

void BuildGallery() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({1024, 768, -1000});
    cam->AddComponent<Camera>()->fitWidth = 2048;

    GameObject* sky = GameObject::Create("Sky");
    sky->GetTransform().SetPosition({1024, 768, 4000});
    sky->AddComponent<GalleryBackdrop>()->color = {0.29f, 0.5f, 0.78f, 1};

    ParticleFX* fx = ParticleFX::Create();
    GameObject* driverObject = GameObject::Create("ParticleGallery");
    auto* driver = driverObject->AddComponent<GalleryDriver>();
    const std::vector<std::string> ids = ShownIds(*fx);
    const int count = static_cast<int>(ids.size());
    // Fewer than four effects get fewer, wider columns; the lower bound of 1 avoids a division by
    // zero when no effect matches.
    const int columns = std::max(1, std::min(kColumns, count));
    // Rounds up, so a part-filled row counts: 10 effects in 4 columns give (10 + 3) / 4 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    const float columnWidth = 2048.0f / static_cast<float>(columns);
    // A 16:9 screen shows 1152 units of height; the rows share them.
    const float rowHeight = 1152.0f / static_cast<float>(rows > 0 ? rows : 1);
    for (int i = 0; i < count; ++i) {
        const int column = i % columns;
        const int row = i / columns;
        const float x = columnWidth * (static_cast<float>(column) + 0.5f);
        // Rows run from the top down. With 3 rows of 384 units, row 0 lies at 1152 - 192 + 30 =
        // 990 and its label at 990 - 192 + 26 = 824.
        const float y = 1152.0f - rowHeight * (static_cast<float>(row) + 0.5f) + 30.0f;
        const std::string& id = ids[static_cast<std::size_t>(i)];
        driver->cells.push_back({id, {x, y, -10}, {}});

        GameObject* label = GameObject::Create("Label " + id);
        label->GetTransform().SetPosition({x, y - rowHeight * 0.5f + 26.0f, -100});
        auto* text = label->AddComponent<TextLabel>();
        text->size = 30;
        text->outlineWidth = 3;
        text->outlineColor = Color(0.23f, 0.14f, 0.08f, 1);
        text->SetText(id);
    }
}

}  // namespace

void RegisterParticleGallery() { SceneManager::Register("_particles", BuildGallery); }

}  // namespace hamfall
