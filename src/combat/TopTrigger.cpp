#include "combat/TopTrigger.h"

#include "combat/Balloon.h"
#include "combat/BaseComplex.h"
#include "combat/CombatTags.h"
#include "engine/Collider.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/GameManager.h"
#include "game/PlayState.h"
#include "game/Spawn.h"

#include <string_view>

namespace hamfall {

namespace {

// Scene anchors ("Anchor_MC", "Anchor_TC" …) carry the screen's fixtures.
constexpr std::string_view kAnchorPrefix = "Anchor_";

PlayState PlayStateOf(engine::Handle<Spawn>& spawner) {
    if (!spawner) spawner = Spawn::GetInstance();
    const Spawn* s = spawner.Get();
    return s ? s->currentPlayState : PlayState::PAUSED;
}

}  // namespace

engine::GameObject* TopTrigger::UnitOf(engine::GameObject& o, engine::GameObject& trigger) {
    // The unit is the topmost ancestor, except that the climb stops below a scene anchor or the
    // root the trigger hangs under: things placed under those (the final boss under
    // "Anchor_MC") are units of their own, and the anchor with the screen on it never is.
    const engine::Transform* triggerRoot = trigger.GetTransform().Root();
    engine::Transform* t = &o.GetTransform();
    if (t == triggerRoot) return nullptr;
    while (engine::Transform* parent = t->Parent()) {
        if (parent == triggerRoot || parent->GetGameObject().Name().starts_with(kAnchorPrefix)) break;
        t = parent;
    }
    engine::GameObject* unit = &t->GetGameObject();
    // Several colliders of one unit may arrive in the same step: it is settled once. What lives
    // across scene loads is never part of a unit.
    if (unit->IsDestroyed() || unit->SurvivesSceneLoads() || unit->Name().starts_with(kAnchorPrefix)) return nullptr;
    return unit;
}

void TopTrigger::Start() {
    Spawner = Spawn::GetInstance();
    Manager = GameManager::GetInstance();
}

void TopTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.GetGameObject();
    engine::GameObject* r = UnitOf(o, GetGameObject());
    if (!r) return;
    // The final boss flies its own course above the view and leaves by its own rules.
    if (r->CompareTag(tags::kFinalBoss)) return;

    if (!Manager) Manager = GameManager::GetInstance();
    GameManager* gm = Manager.Get();
    bool stolen = false;
    if (o.CompareTag(tags::kBalloon) && PlayStateOf(Spawner) == PlayState::BOSS) {
        const Balloon* balloon = o.GetComponent<Balloon>();
        if (balloon && balloon->isBoss && gm) {
            engine::Log::Info("TopTrigger: a boss balloon escaped");
            gm->StealAllTreasures();
            gm->SetGameOverType(true);
            stolen = true;
        }
    }
    if (!stolen && r->CompareTag(tags::kComplexRoot) && PlayStateOf(Spawner) == PlayState::BOSS) {
        const BaseComplex* complex = r->GetComponent<BaseComplex>();
        if (complex && complex->isBossComplex && gm) {
            engine::Log::Info("TopTrigger: the boss escaped");
            gm->StealAllTreasures();
        }
    }
    engine::Destroy(r);
}

void TopTrigger::ReportFields(engine::Fields& f) const { f("Spawner", Spawner)("Manager", Manager); }

}  // namespace hamfall
