/*
 * Clears away what drops out of the view and books what it was worth. A physics contact enters
 * through OnTriggerEnter, which frees a treasure, finds the unit and hands it to TakeUnit, the one
 * place that scores, ends the day and destroys. FixedUpdate covers bodies the contact missed:
 * those beside the box go through OnTriggerEnter as well, formations far below it go straight to
 * TakeUnit. The spawner's play state decides what counts, and a won boss fight changes that state.
 */
#include "combat/BottomTrigger.h"

#include "combat/BaseComplex.h"
#include "combat/CombatTags.h"
#include "combat/TopTrigger.h"
#include "engine/Collider.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/PlayState.h"
#include "game/Spawn.h"

#include <vector>

namespace hamfall {

// One event for the whole program, built on the first call, so listeners can subscribe before a
// trigger exists.
engine::Event<>& BottomTrigger::TreasureCollected() {
    static engine::Event<> e;
    return e;
}

engine::Event<>& BottomTrigger::PigKilled() {
    static engine::Event<> e;
    return e;
}

void BottomTrigger::Start() {
    Spawner = Spawn::GetInstance();
    Manager = GameManager::GetInstance();
}

void BottomTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.GetGameObject();
    if (o.IsDestroyed()) return;
    if (o.CompareTag(tags::kTreasure)) {
        // Saved: it leaves its pig (if it still hangs on one) and goes on its own.
        o.GetTransform().SetParent(nullptr);
        TreasureCollected().Invoke();
        if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("TREASURE_COLLECTED", false);
    }
    // Looked up after a treasure was detached, so the search no longer starts below its pig. A
    // null result leaves the object alone.
    if (engine::GameObject* r = TopTrigger::UnitOf(o, GetGameObject())) TakeUnit(*r);
}

void BottomTrigger::TakeUnit(engine::GameObject& unit) {
    engine::GameObject* r = &unit;
    if (!Spawner) Spawner = Spawn::GetInstance();
    if (!Manager) Manager = GameManager::GetInstance();
    Spawn* spawner = Spawner.Get();
    GameManager* gm = Manager.Get();
    // Without a spawner the state counts as PAUSED: pigs still score, but the boss branch cannot
    // run, which is why spawner is used there unchecked.
    const PlayState play = spawner ? spawner->currentPlayState : PlayState::PAUSED;
    if (r->CompareTag(tags::kPig) && play != PlayState::GAMEOVER) {
        if (gm) gm->AddToScore(kPigPoints);
        PigKilled().Invoke();
    }
    if (r->CompareTag(tags::kComplexRoot) && play == PlayState::BOSS) {
        const BaseComplex* complex = r->GetComponent<BaseComplex>();
        if (complex && complex->isBossComplex) {
            const int dayCount = gm ? gm->GetDayCount() : 0;
            engine::Log::Info("BottomTrigger: the boss fell; the day is won");
            // A day count of 3 gives 3 × 500 + 500 = 2000 points, a count of 0 gives 500.
            if (gm) gm->AddToScore(dayCount * kBossPointsPerDay + kBossPointsPerDay);
            spawner->currentPlayState = PlayState::NEXTDAY;
        }
    }
    engine::Destroy(r);
}

namespace {

// Whether every part under `t` (itself included) is below `y`.
bool AllBelow(const engine::Transform& t, float y) {
    if (t.Position().y >= y) return false;
    for (const engine::Transform* child : t.Children())
        if (!AllBelow(*child, y)) return false;
    return true;
}

// Whether `b` lies wholly outside the x or the depth span of `area`: no fall ever meets it.
bool BesideSpan(const engine::Bounds& b, const engine::Bounds& area) {
    const engine::Vector3 bMin = b.Min(), bMax = b.Max(), aMin = area.Min(), aMax = area.Max();
    // Strict comparisons, so touching edges still count as meeting: against an x span of −500 to
    // 500, a body from 510 to 560 is beside it, one from 500 to 550 is not.
    return bMax.x < aMin.x || bMin.x > aMax.x || bMax.z < aMin.z || bMin.z > aMax.z;
}

}  // namespace

bool BottomTrigger::FellBeside(const engine::Collider& c, const engine::Bounds& area) {
    if (c.IsTrigger() || !c.IsActiveAndEnabled()) return false;
    const engine::Rigidbody* body = c.AttachedRigidbody();
    if (!body || body->IsKinematic()) return false;
    const engine::Bounds b = c.GetBounds();
    return b.Max().y < area.Max().y && BesideSpan(b, area);
}

void BottomTrigger::TakeWhatFellBeside() {
    const engine::Collider* box = GetGameObject().GetComponent<engine::Collider>();
    if (!box || !box->IsActiveAndEnabled()) return;
    const engine::Bounds area = box->GetBounds();
    // Handles, because two colliders of one unit can both be listed, and taking the first may
    // leave the second gone.
    std::vector<engine::Handle<engine::Collider>> beside;
    for (const auto& o : engine::World::Get().Objects()) {
        if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
        if (engine::Collider* c = o->GetComponent<engine::Collider>(); c && FellBeside(*c, area))
            beside.emplace_back(c);
    }
    // Taken after the look: taking one destroys its whole unit.
    for (const engine::Handle<engine::Collider>& h : beside)
        if (engine::Collider* c = h.Get()) OnTriggerEnter(*c);
}

bool BottomTrigger::FellPast(const engine::GameObject& root) {
    const BaseComplex* complex = root.GetComponent<BaseComplex>();
    if (!complex || complex->BalloonCount() > 0) return false;
    // The root itself stays where the formation was made; only its parts fall.
    const engine::Transform& t = root.GetTransform();
    // A root with no parts left counts as fallen whatever its own height, so empty formations are
    // cleared too.
    if (t.ChildCount() == 0) return true;
    for (const engine::Transform* child : t.Children())
        if (!AllBelow(*child, kFellPastBelow)) return false;
    return true;
}

void BottomTrigger::FixedUpdate() {
    const float now = engine::Time::FixedTime();
    if (now < nextLook) return;
    // Counted from now, so a late look brings no catch-up: one at 10.1 s puts the next at 10.6 s.
    nextLook = now + kFellPastInterval;
    TakeWhatFellBeside();
    for (engine::GameObject* root : engine::GameObject::FindGameObjectsWithTag(tags::kComplexRoot)) {
        // The sweep just above may already have destroyed this root.
        if (root->IsDestroyed() || !FellPast(*root)) continue;
        engine::Log::Info("BottomTrigger: " + root->Name() + " fell past the bottom; it is taken away");
        TakeUnit(*root);
    }
}

void BottomTrigger::ReportFields(engine::Fields& f) const { f("Spawner", Spawner)("Manager", Manager); }

}  // namespace hamfall
