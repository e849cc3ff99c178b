#include "combat/BottomTrigger.h"

#include "combat/BaseComplex.h"
#include "combat/CombatTags.h"
#include "combat/TopTrigger.h"
#include "engine/Collider.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/PlayState.h"
#include "game/Spawn.h"

namespace hamfall {

BottomTrigger::Hooks& BottomTrigger::Hooks::Current() {
    static Hooks hooks;
    return hooks;
}

void BottomTrigger::Hooks::Reset() { Current() = Hooks{}; }

void BottomTrigger::Start() {
    Spawner = Spawn::GetInstance();
    Manager = GameManager::GetInstance();
}

void BottomTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.GetGameObject();
    if (o.IsDestroyed()) return;
    const Hooks& hooks = Hooks::Current();
    if (o.CompareTag(tags::kTreasure)) {
        // Saved: it leaves its pig (if it still hangs on one) and goes on its own.
        o.GetTransform().SetParent(nullptr);
        if (hooks.collectTreasure) hooks.collectTreasure();
        if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("TREASURE_COLLECTED", false);
    }
    engine::GameObject* r = TopTrigger::UnitOf(o, GetGameObject());
    if (!r) return;

    if (!Spawner) Spawner = Spawn::GetInstance();
    if (!Manager) Manager = GameManager::GetInstance();
    Spawn* spawner = Spawner.Get();
    GameManager* gm = Manager.Get();
    const PlayState play = spawner ? spawner->currentPlayState : PlayState::PAUSED;
    if (r->CompareTag(tags::kPig) && play != PlayState::GAMEOVER) {
        if (gm) gm->AddToScore(kPigPoints);
        if (hooks.pigKill) hooks.pigKill();
    }
    if (r->CompareTag(tags::kComplexRoot) && play == PlayState::BOSS) {
        const BaseComplex* complex = r->GetComponent<BaseComplex>();
        if (complex && complex->isBossComplex) {
            const int dayCount = gm ? gm->dayCount : 0;
            engine::Log::Info("BottomTrigger: the boss fell; the day is won");
            if (gm) gm->AddToScore(dayCount * kBossPointsPerDay + kBossPointsPerDay);
            spawner->currentPlayState = PlayState::NEXTDAY;
        }
    }
    engine::Destroy(r);
}

void BottomTrigger::ReportFields(engine::Fields& f) const { f("Spawner", Spawner)("Manager", Manager); }

}  // namespace hamfall
