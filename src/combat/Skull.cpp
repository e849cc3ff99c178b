/*
 * Moves a hunter through search, chase and meal on the fixed-step clock. GetClosestPig claims a
 * pig by setting its isDying and records the start, length and time of the chase; FixedUpdate
 * works out each position from those records, kills the pig on arrival and ends in Vanish after
 * the meal. While there is no prey, FixedUpdate searches again at each step, and Vanish follows
 * once the search reports that its time is up.
 */
#include "combat/Skull.h"

#include "combat/CombatTags.h"
#include "combat/Pig.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "game/GameAudioManager.h"
#include "util/Tween.h"

#include <algorithm>
#include <cmath>

namespace hamfall {

namespace {

// No pig is ever this far away: the search starts from it.
constexpr float kFarAway = 100000;

float Distance3(const engine::Vector3& a, const engine::Vector3& b) {
    const engine::Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

void Skull::Awake() { birthTime = engine::Time::FixedTime(); }

void Skull::Start() {
    // Not in Awake: a copy is placed only after its Awake, and the chase starts from where it is.
    GetClosestPig();
}

bool Skull::GetClosestPig() {
    const float now = engine::Time::FixedTime();
    // Age is checked only here, so a chase already under way may run past the limit. A skull that
    // came at 3 with a limit of 10 stops searching after 13.
    if (now > birthTime + giveUpAfter) return false;
    allPigs.clear();
    for (engine::GameObject* pig : engine::GameObject::FindGameObjectsWithTag(tags::kPig)) allPigs.push_back(pig);
    // The old meal is wiped before the search, so prey lost halfway through eating leaves nothing
    // behind and the next pig gets a full meal.
    targetPig.Reset();
    eating = false;
    eatingFinished = 0;
    if (allPigs.empty()) return true;

    const engine::Vector3 here = GetTransform().Position();
    Pig* best = nullptr;
    float bestDistance = kFarAway;
    for (const auto& handle : allPigs) {
        engine::GameObject* o = handle.Get();
        Pig* pig = o && !o->IsDestroyed() ? o->GetComponent<Pig>() : nullptr;
        if (!pig || pig->isDying) continue;
        const float d = Distance3(here, o->GetTransform().Position());
        if (d < bestDistance) {
            bestDistance = d;
            best = pig;
        }
    }
    if (!best) return true;
    statPos = here;
    distance = bestDistance;
    startTime = now;
    targetPig = &best->GetGameObject();
    // Claimed: no other skull takes it.
    best->isDying = true;
    return true;
}

void Skull::FixedUpdate() {
    const float now = engine::Time::FixedTime();
    engine::Transform& t = GetTransform();
    engine::GameObject* prey = targetPig.Get();
    if (prey && prey->IsDestroyed()) prey = nullptr;
    if (!prey) {
        if (!GetClosestPig()) {
            Vanish();
            return;
        }
        engine::Vector3 p = t.Position();
        if (p.x < driftLimit.x && p.y < driftLimit.y) t.SetPosition(p + drift);
        return;
    }

    const engine::Vector3 goal = prey->GetTransform().Position();
    // At speed 1000 and a starting distance of 500, progress is 0.5 after 0.25 seconds. The goal
    // is read afresh each step, so the path bends with a moving pig while the arrival time stays
    // the same. A zero distance counts as arrived, which avoids dividing by it.
    const float progress = distance > 0 ? std::clamp((now - startTime) * speed / distance, 0.0f, 1.0f) : 1.0f;
    engine::Vector3 p{statPos.x + progress * (goal.x - statPos.x), statPos.y + progress * (goal.y - statPos.y),
                      chaseDepth};
    // Near in the picture is what counts: the skull flies in front of its prey, not at its depth.
    const bool close = std::hypot(p.x - goal.x, p.y - goal.y) < eatRadius;
    if (close) {
        if (!eating) {
            eating = true;
            eatingFinished = now + eatingTime;
            if (Pig* pig = prey->GetComponent<Pig>()) pig->KillIt(true);
            if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("SKULL_CHEWING", false);
        } else {
            if (now > eatingFinished) {
                targetPig.Reset();
                // Vanish puts the puff at the transform's position, so the last step must be
                // written first.
                t.SetPosition(p);
                Vanish();
                return;
            }
            if (now > jumpAnimTimer) {
                jumpAnimTimer = now + hopInterval;
                // Added after the nearness test and gone at the next step, which computes p anew,
                // so hops neither add up nor break off the meal.
                p.y += hopHeight;
            }
        }
    }
    t.SetPosition(p);
}

void Skull::Vanish() {
    if (endParticle) {
        if (engine::GameObject* puff = engine::Instantiate(endParticle, GetTransform().Position(), {0, 0, 0}))
            Tween::GetTween(puff)->InvokeDestroy(endParticleLifetime, false);
    }
    engine::Destroy(&GetGameObject());
}

void Skull::ReportFields(engine::Fields& f) const {
    f("endParticle", endParticle ? endParticle->Path() : std::string());
    f("targetPig", targetPig)("allPigs", allPigs)("statPos", statPos)("distance", distance);
    f("startTime", startTime)("birthTime", birthTime)("speed", speed)("eating", eating);
    f("eatingFinished", eatingFinished)("jumpAnimTimer", jumpAnimTimer);
}

}  // namespace hamfall
