/*
 * Runs an arrow that carries a bomb, from lighting the fuse to scoring the blast. Start sets the
 * time at which the fuse ends, Update waits for that time or for a tap in flight, and
 * ExplodeThatBastards then goes once through the tagged objects, handing balloons to BlastBalloon.
 * The isExploded flag keeps it to one blast until Start clears it. The tap test is a free
 * function, so other arrows can share it.
 */
#include "combat/ArrowWithBomb.h"

#include "combat/Balloon.h"
#include "combat/CombatTags.h"
#include "combat/Fly.h"
#include "combat/Pig.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Mathf.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/ParticleFX.h"
#include "game/Spawn.h"

#include <cmath>

namespace hamfall {

namespace {

void Effect(const std::string& id, engine::Vector3 at) {
    if (ParticleFX* fx = ParticleFX::GetInstance()) fx->PlayParticleEffect(id, at, 0, nullptr);
}

}  // namespace

bool ArrowTapped(bool mouseCounts) {
    if (const GameManager* gm = GameManager::GetInstance(); gm && gm->GetState() == GameState::PAUSED) return false;
    // Only the first touch is looked at, and its lift counts whatever mouseCounts says.
    if (engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended) return true;
    return mouseCounts && engine::Input::GetMouseButtonDown(0);
}

void ArrowWithBomb::Start() {
    Arrow::Start();
    isExploded = false;
    allTags = {tags::kPig, tags::kBalloon, tags::kPlatform, tags::kBossPig, tags::kFly};
    explosionTime = engine::Time::TimeSinceLevelLoad() + timer;
}

void ArrowWithBomb::Update() {
    if (isExploded) return;
    // The fuse burns wherever the bomb is, stuck or flying; only a tap needs it in the air.
    if (engine::Time::TimeSinceLevelLoad() > explosionTime || (isActive && ArrowTapped(true))) ExplodeThatBastards();
}

// At 120 away, (400 - 120) / 100 = 2.8 rounds up to 3; at exactly 100 it is already 3, not 4. From
// 400 on the result would be 0 or less, so the caller drops those distances first.
int ArrowWithBomb::BlastDamage(float dist) { return static_cast<int>(std::ceil((kBlastRadius - dist) / kDamageStep)); }

void ArrowWithBomb::ExplodeThatBastards() {
    if (isExploded) return;
    isExploded = true;
    const engine::Vector3 at = GetTransform().Position();
    Effect("BOMB_EXPLOSION", at);
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("BALLOONEXPL6", false);

    // Everything is gathered as handles before anything is hit, because the effects below may
    // destroy objects still waiting in the list; a handle that has gone empty is skipped.
    foundObjects.clear();
    for (const std::string& tag : allTags)
        for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag(tag)) foundObjects.emplace_back(g);

    int burst = 0;
    for (const engine::Handle<engine::GameObject>& found : foundObjects) {
        engine::GameObject* g = found.Get();
        if (!g) continue;
        const engine::Vector3 to = g->GetTransform().Position();
        const float dist = (at - to).Magnitude();
        if (dist >= kBlastRadius) continue;
        const std::string& tag = g->Tag();
        if (engine::Rigidbody* body = g->GetComponent<engine::Rigidbody>()) {
            const engine::Vector3 d = at - to;
            // A body right on the bomb has no direction to be pushed in, so it gets a zero force
            // instead of a division by almost nothing.
            const engine::Vector3 u = d.Magnitude() <= 0.00001f ? engine::Vector3::Zero() : d.Normalized();
            // The unit vector points towards the bomb, hence the minus: a body 100 to the right
            // has u = (-1, 0) and is pushed by +500000 in x, a pig by +100000.
            engine::Vector3 force = u * -kBlastForce;
            if (tag == tags::kPig) {
                force = force / kPigForceDivisor;
                if (Pig* pig = g->GetComponentInParent<Pig>()) {
                    if (dist < kHamRadius) {
                        pig->TurnIntoHam();
                    } else {
                        pig->ShockThatPiggie();
                    }
                }
            }
            body->AddForce(force);
        }
        if (tag == tags::kFly) {
            // As an arrow's hit does: it flies to the mouth.
            Fly::HitFly(*g);
        }
        if (tag == tags::kBalloon) BlastBalloon(*g, dist, burst);
    }
    // Counts only balloons burst by the blast itself, so merely damaging some still resets the
    // multiplier.
    if (burst == 0)
        if (GameManager* gm = GameManager::GetInstance()) gm->ResetScoreMultiplier();
    // The balloons the arrow burst on its way and those of the blast make one shot's combo.
    TrickShots();
    engine::Destroy(&GetGameObject());
}

void ArrowWithBomb::BlastBalloon(engine::GameObject& g, float dist, int& burst) {
    Balloon* b = g.GetComponent<Balloon>();
    if (!b || b->HP <= 0) return;
    // Kept for the score below, as both branches change HP.
    const int before = b->HP;
    const int damage = BlastDamage(dist);
    const engine::Vector3 p = g.GetTransform().Position();
    if (b->HP - damage <= 0) {
        b->HP = 0;
        balloonsDestroyed += 1;
        burst += 1;
        const Spawn* spawn = Spawn::GetInstance();
        if (spawn && spawn->currentPlayState == PlayState::BOSS) {
            Effect("BALLEXPL_BOSS", p);
        } else {
            // Chosen by initialHP because HP is already 0 here.
            Effect(b->initialHP > 1 ? "BALLEXPL_BOMBROCKET" : "BALLEXPL_SMALL", p);
        }
        b->DestroyBalloon();
        BalloonShot().Invoke(static_cast<int>(type));
    } else {
        b->HP -= damage;
    }
    if (GameManager* gm = GameManager::GetInstance()) {
        // With 3 hit points before the blast and a multiplier of 2 this gives 300, burst or not.
        // It is worked out before the multiplier is increased, so a balloon does not profit from
        // its own hit.
        const int score = engine::Mathf::RoundToInt(gm->GetScoreMultiplier() * static_cast<float>(before) * 50);
        gm->IncreaseScoreMultiplier();
        AddScoreWithLabel(score, p.x, p.y, kScoreLabelZ);
    }
}

void ArrowWithBomb::ReportFields(engine::Fields& f) const {
    Arrow::ReportFields(f);
    f("timer", timer)("explosionFX", explosionFX ? explosionFX->Path() : std::string())("isExploded", isExploded);
    f("foundObjects", foundObjects)("allTags", allTags)("explosionTime", explosionTime);
}

}  // namespace hamfall
