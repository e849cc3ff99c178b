#include "app/autoplay/SkyReader.h"

#include "app/autoplay/Gestures.h"
#include "combat/Arrow.h"
#include "combat/Balloon.h"
#include "combat/BaseComplex.h"
#include "combat/CombatTags.h"
#include "combat/Fly.h"
#include "combat/Pig.h"
#include "combat/Shield.h"
#include "engine/Collider.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/Ray.h"
#include "engine/RaycastHit.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "game/ArrowTypes.h"
#include "util/View.h"

#include <algorithm>
#include <cmath>

namespace hamfall {

namespace {

// An arrow still meets a balloon a little above the visible top (it leaves at top + 64).
constexpr float kReachAboveTop = 20;
// A dropped treasure is thrown up about this far before it falls (and it counts as stolen
// above the visible top + 64 once its second of grace is over).
constexpr float kTreasureThrow = 400;
constexpr int kTreasureEscapeMargin = 64;
// A burn must be done this long before the balloon leaves for it to be left alone.
constexpr float kBurnSlack = -0.3f;
// Hit sizes when a body says none: a balloon's circle, a shield's board.
constexpr float kBalloonRadius = 60;
constexpr float kShieldRadius = 55;
// The depth arrows fly at, and how far short of its target a solid body still lets one through.
constexpr float kArrowDepth = 1;
constexpr float kSolidMargin = 30;
// The dragon's sweep aims at balloons below this height.
constexpr float kSweepBandTop = 1200;

// Arrows fly through these without sticking (balloons and shields are weighed apart).
bool IsPassedThrough(const engine::GameObject& o) {
    for (const char* tag : {tags::kBalloon, tags::kShield, tags::kJoin, tags::kTriggerArea, tags::kFly, tags::kArrow,
                            tags::kParticle, tags::kTreasure})
        if (o.CompareTag(tag)) return true;
    return false;
}

// The formation a pig stands in: the root of the platform its weld holds on to.
const engine::GameObject* FormationOf(const engine::GameObject& pig) {
    for (const engine::FixedJoint* weld : pig.GetComponents<engine::FixedJoint>()) {
        const engine::Rigidbody* body = weld->ConnectedBody();
        if (!body) continue;
        engine::GameObject& root = body->GetGameObject().GetTransform().Root()->GetGameObject();
        if (root.GetComponent<BaseComplex>()) return &root;
    }
    return nullptr;
}

}  // namespace

bool SkyReader::Sky::BlockedBySolid(engine::Vector3 gun, engine::Vector3 to, const engine::GameObject* target) const {
    const float dx = to.x - gun.x, dy = to.y - gun.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length < 1) return false;
    const engine::Ray ray{{gun.x, gun.y, kArrowDepth}, {dx / length, dy / length, 0}};
    engine::RaycastHit hit;
    for (const engine::Collider* c : solids)
        if (&c->GetGameObject() != target && c->Raycast(ray, length - kSolidMargin, hit)) return true;
    return false;
}

SkyReader::Sky SkyReader::Read(const Claimed& claimed) {
    Sky sky;
    sky.reachTop = static_cast<float>(View::TopEdge()) + kReachAboveTop;
    sky.saveLine = static_cast<float>(View::TopEdge() + kTreasureEscapeMargin) - kTreasureThrow;

    // The pigs that still hold a treasure, by formation, with the ones already under fire.
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tags::kPig)) {
        const Pig* pig = o->GetComponent<Pig>();
        if (!o->ActiveInHierarchy() || !pig || !pig->isAlive || pig->isFalling || !pig->TreasureSprite) continue;
        if (const engine::GameObject* root = FormationOf(*o)) {
            Carried& c = sky.carried[root];
            c.pigs.push_back(o);
            if (claimed(o) > 0) ++c.underFire;
        }
    }

    // The boards in front of boss balloons, by balloon: a shielded balloon is reached through
    // its board.
    std::map<const engine::GameObject*, engine::GameObject*> shieldOf;
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(Shield::kTag)) {
        const Shield* shield = o->GetComponent<Shield>();
        if (!o->ActiveInHierarchy() || !shield || shield->HP <= 0) continue;
        const engine::Transform* parent = o->GetTransform().Parent();
        if (parent && parent->GetGameObject().GetComponent<Balloon>()) shieldOf[&parent->GetGameObject()] = o;
    }

    const auto addSolids = [&](const engine::GameObject& o) {
        for (const engine::Collider* c : o.GetComponentsInChildren<engine::Collider>()) {
            const engine::GameObject& owner = c->GetGameObject();
            if (!IsPassedThrough(owner)) sky.solids.push_back(c);
        }
    };
    for (const char* tag : {tags::kComplexRoot, tags::kPig, tags::kBossPig})
        for (const engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tag)) addSolids(*o);

    // Every balloon once: what is left of it once the arrows on their way and its burn are done.
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tags::kBalloon)) {
        Balloon* b = o->GetComponent<Balloon>();
        if (!o->ActiveInHierarchy() || !b || b->HP <= 0) continue;
        const engine::Vector3 p = o->GetTransform().Position();
        const engine::Rigidbody* body = o->GetComponent<engine::Rigidbody>();
        const engine::Vector3 v = body ? body->Velocity() : engine::Vector3{};
        int hp = b->HP - claimed(o);
        if (b->autoDamage > 0) {
            // A burn that finishes before the balloon leaves needs no arrow.
            const float burnsOutIn =
                std::ceil(static_cast<float>(b->HP) / static_cast<float>(b->autoDamage)) * b->burnTick;
            if (burnsOutIn < (sky.reachTop - p.y) / std::max(v.y, kSlowestClimb) + kBurnSlack) hp = 0;
        }
        const int own = hp;
        const engine::GameObject* root = &o->GetTransform().Root()->GetGameObject();
        sky.formationHP[root] += std::max(hp, 0);
        engine::GameObject* shield = nullptr;
        if (auto it = shieldOf.find(o); it != shieldOf.end() && hp > 0) {
            shield = it->second;
            hp = shield->GetComponent<Shield>()->HP - claimed(shield);
            if (hp > 0) {
                sky.formationHP[root] += hp;
            } else {
                // The board is spoken for; the balloon behind waits for it to go.
                hp = 0;
            }
        }
        sky.balloons.push_back({o, root, b, shield ? shield->GetTransform().Position() : p, v, hp, shield});
        const auto* shape = o->GetComponent<engine::SphereCollider>();
        sky.bodies.push_back({o, p, v, shape ? shape->Radius() : kBalloonRadius, own,
                              b->isBoss ? AutoPlayPolicy::Aimed::BOSS : AutoPlayPolicy::Aimed::BALLOON});
        if (shield)
            sky.bodies.push_back(
                {shield, shield->GetTransform().Position(), v, kShieldRadius, hp, AutoPlayPolicy::Aimed::SHIELD});
    }

    // Flies for the dragon while it is there to eat them.
    if (Gestures::FindActive("Cheerleader"))
        for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tags::kFly)) {
            const Fly* fly = o->GetComponent<Fly>();
            if (!o->ActiveInHierarchy() || !fly || !fly->StillAlive() || claimed(o) > 0) continue;
            // It drifts sideways, and the drift adds to its climb.
            sky.flies.push_back({o,
                                 o->GetTransform().Position(),
                                 {fly->currentXSpeed, fly->baseVerticalSpeed + fly->currentXSpeed, 0}});
        }
    return sky;
}

std::vector<SkyReader::Body> SkyReader::Balloons() {
    std::vector<Body> out;
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tags::kBalloon)) {
        const Balloon* b = o->GetComponent<Balloon>();
        if (!o->ActiveInHierarchy() || !b || b->HP <= 0) continue;
        const engine::Rigidbody* body = o->GetComponent<engine::Rigidbody>();
        const auto* shape = o->GetComponent<engine::SphereCollider>();
        out.push_back({o, o->GetTransform().Position(), body ? body->Velocity() : engine::Vector3{},
                       shape ? shape->Radius() : kBalloonRadius, b->HP, AutoPlayPolicy::Aimed::BALLOON});
    }
    return out;
}

int SkyReader::InSweepBand(bool& bossUp) {
    int balloons = 0;
    bossUp = false;
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tags::kBalloon)) {
        const Balloon* b = o->GetComponent<Balloon>();
        if (!o->ActiveInHierarchy() || !b || b->HP <= 0) continue;
        const engine::Vector3 p = o->GetTransform().Position();
        if (p.y <= 0 || p.y >= kSweepBandTop || p.x < 0 || p.x > AutoPlayPolicy::kViewWidth) continue;
        ++balloons;
        bossUp = bossUp || b->isBoss || b->isFinalBoss;
    }
    return balloons;
}

std::vector<SkyReader::ArrowSeen> SkyReader::ArrowsInFlight() {
    std::vector<ArrowSeen> out;
    for (engine::GameObject* a : engine::GameObject::FindGameObjectsWithTag(tags::kArrow))
        if (const Arrow* arrow = a->GetComponent<Arrow>()) {
            const int k = static_cast<int>(arrow->type);
            if (k < 0 || k >= kArrowKinds || !arrow->isActive) continue;
            out.push_back({k, arrow->ArrowSpeed, arrow->HP});
        }
    return out;
}

}  // namespace hamfall
