#include "app/autoplay/AimChooser.h"

#include "app/autoplay/Carelessness.h"
#include "app/autoplay/Gestures.h"
#include "combat/Balloon.h"
#include "combat/BaseComplex.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "game/ArrowTypes.h"
#include "game/PlayState.h"
#include "game/Spawn.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hamfall {

namespace {

// From the decision to the release: as tuned, and more when large frames make the hand late.
float GestureSeconds() {
    return AutoPlayPolicy::kGestureSeconds + Gestures::PullLateness(engine::Time::UnscaledDeltaTime());
}

using Sighting = AutoPlayPolicy::Sighting;
using Aimed = AutoPlayPolicy::Aimed;
using Body = AutoPlayPolicy::Body;
constexpr float kViewWidth = AutoPlayPolicy::kViewWidth;

// The careless player's slips, each weighed by its carelessness (1 - skill): the most degrees
// its aim strays, how much of the lead it forgets, how often it fires through a blocked line,
// shoots whatever it sees first, or keeps the loaded kind whatever the target.
constexpr float kMostAimError = 9;
constexpr float kMostLeadForgotten = 0.6f;
constexpr float kHasteThroughLine = 0.8f;
constexpr float kAnyTarget = 0.35f;
constexpr float kKeepsTheKind = 0.6f;
// Balloons this close to the target are hit by the same fan.
constexpr float kCrowdRadius = 200;
constexpr float kSideMargin = 40;
// Aims below this are in the ground and the gun's own corner.
constexpr float kLowestAim = 60;
// A shot every reload plus the pull.
constexpr float kShotSeconds = 0.6f;
// A claim outlives the arrow's flight by this, then a miss makes the balloon a target again.
constexpr float kClaimSlack = 0.25f;
// A formation this tough is cheaper to empty through a fire arrow in its pig.
constexpr int kFireAtPigHP = 3;
// Aim at the pig's body, above the platform it stands on.
constexpr float kPigAimHeight = 14;
// A treasure with less time to spare than this is in danger (what the dragon's sweep is for).
constexpr float kDangerSlack = 1.5f;
// Below this an arrow's speed is not its launch speed.
constexpr float kSlowestArrow = 200;

std::uint64_t Key(const engine::GameObject* o) {
    return (static_cast<std::uint64_t>(o->Id().generation) << 32) | o->Id().slot;
}

}  // namespace

void AimChooser::Learn(const std::vector<SkyReader::ArrowSeen>& arrows) {
    for (const SkyReader::ArrowSeen& a : arrows) {
        const auto k = static_cast<std::size_t>(a.kind);
        if (a.speed > kSlowestArrow) arrowSpeeds[k] = a.speed;
        arrowPowers[k] = std::max(arrowPowers[k], a.power);
    }
}

std::array<int, 5> AimChooser::Usable(const std::array<int, 5>& owned, bool bossToCome, float skill) const {
    // Fire burns the boss's balloons down, heavy and metal break its shields.
    std::array<int, kArrowKinds> ammo{};
    int usable = 0;
    for (int k = 0; k < kArrowKinds; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // A careless player keeps nothing back.
        const int kept = static_cast<int>(std::lround(static_cast<float>(keptForBoss[i]) * skill));
        ammo[i] = owned[i] - (bossToCome && owned[i] > 0 ? kept : 0);
        if (owned[i] >= 0) ammo[i] = std::max(ammo[i], 0);
        usable += std::max(ammo[i], 0);
    }
    return usable == 0 ? owned : ammo;
}

bool AimChooser::FindAim(engine::Vector3 gun, const std::array<int, 5>& ammo, Aim& aim, Carelessness& careless) {
    const float now = engine::Time::ScaledTime();
    for (auto it = claims.begin(); it != claims.end();) it = it->second.until < now ? claims.erase(it) : std::next(it);
    const auto claimed = [&](const engine::GameObject* o) {
        auto it = claims.find(Key(o));
        return it == claims.end() ? 0 : it->second.damage;
    };
    SkyReader::Sky sky = SkyReader::Read(claimed);
    const float reachTop = sky.reachTop;
    const float saveLine = sky.saveLine;
    const std::vector<SkyReader::SeenBalloon>& seen = sky.balloons;
    int arrowsLeft = 0;
    for (int a : ammo) arrowsLeft += std::max(a, 0);

    std::vector<Sighting> sightings;
    std::vector<std::size_t> origin;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const SkyReader::SeenBalloon& s = seen[i];
        if (s.hp <= 0) continue;
        const int kind = AutoPlayPolicy::KindFor(ammo, -1, s.hp, 0, s.shield ? Aimed::SHIELD : Aimed::BALLOON);
        const float speed = kind >= 0 ? arrowSpeeds[static_cast<std::size_t>(kind)] : arrowSpeeds[0];
        const engine::Vector3 from = s.position + s.velocity * GestureSeconds();
        const engine::Vector3 at = AutoPlayPolicy::Lead(gun, from, s.velocity, speed);
        if (at.y < kLowestAim || at.y > reachTop || at.x < kSideMargin || at.x > kViewWidth - kSideMargin ||
            !AutoPlayPolicy::InGunArc(gun, at))
            continue;
        // Behind something already spoken for, the arrow would only find that: wait for it to go
        // (a careless player does not wait for a clear line).
        const engine::GameObject* self = s.shield ? s.shield : s.object;
        if (!careless.Slips(kHasteThroughLine)) {
            if (const Body* first = AutoPlayPolicy::FirstInTheWay(gun, at, speed, self, sky.bodies);
                first && first->hp <= 0)
                continue;
            if (sky.BlockedBySolid(gun, at, self)) continue;
        }
        Sighting sighting;
        sighting.position = s.position;
        sighting.hp = s.hp;
        sighting.formationHP = sky.formationHP[s.root];
        const float climb = std::max(s.velocity.y, SkyReader::kSlowestClimb);
        sighting.deadline = (reachTop - s.position.y) / climb;
        const BaseComplex* formation = s.root->GetComponent<BaseComplex>();
        const auto c = sky.carried.find(s.root);
        if (c != sky.carried.end()) {
            // A pig that falls throws its treasure up: from above the save line it flies out of
            // the view all the same, so the formation must come down before its last pig gets there.
            float lowest = 1e9f;
            for (const engine::GameObject* pig : c->second.pigs)
                lowest = std::min(lowest, pig->GetTransform().Position().y);
            sighting.deadline = std::min(sighting.deadline, (saveLine - lowest) / climb);
        }
        if (s.balloon->isBoss || s.balloon->isFinalBoss || (formation && formation->isBossComplex))
            sighting.kind = Sighting::Kind::BOSS;
        else if (s.balloon->isMagic)
            sighting.kind = Sighting::Kind::PICKUP;
        else if (c != sky.carried.end() && c->second.underFire < static_cast<int>(c->second.pigs.size()) &&
                 sighting.deadline > 0)
            sighting.kind = Sighting::Kind::TREASURE;
        else
            sighting.kind = Sighting::Kind::EMPTY;
        sightings.push_back(sighting);
        origin.push_back(i);
    }

    // Flies for the dragon: small and quick, so led with care.
    std::vector<const SkyReader::SeenFly*> flies;
    for (const SkyReader::SeenFly& fly : sky.flies) {
        engine::GameObject* o = fly.object;
        const engine::Vector3 p = fly.position;
        const engine::Vector3 v = fly.velocity;
        const float speed = arrowSpeeds[static_cast<std::size_t>(ArrowTypes::normal)];
        const engine::Vector3 at = AutoPlayPolicy::Lead(gun, p + v * GestureSeconds(), v, speed);
        if (at.y < kLowestAim || at.y > reachTop || at.x < kSideMargin || at.x > kViewWidth - kSideMargin ||
            !AutoPlayPolicy::InGunArc(gun, at) || sky.BlockedBySolid(gun, at, o))
            continue;
        if (const Body* first = AutoPlayPolicy::FirstInTheWay(gun, at, speed, o, sky.bodies); first) continue;
        Sighting sighting;
        sighting.kind = Sighting::Kind::FLY;
        sighting.position = p;
        sighting.deadline = (reachTop - p.y) / std::max(v.y, SkyReader::kSlowestClimb);
        sightings.push_back(sighting);
        origin.push_back(seen.size() + flies.size());
        flies.push_back(&fly);
    }

    // A treasure about to get away is what the dragon's sweep is for.
    treasureInDanger = false;
    for (const Sighting& s : sightings)
        if (s.kind == Sighting::Kind::TREASURE &&
            s.deadline - static_cast<float>(std::max(s.formationHP, s.hp)) * kShotSeconds < kDangerSlack)
            treasureInDanger = true;

    int power = 1;
    for (int k : {static_cast<int>(ArrowTypes::metal), static_cast<int>(ArrowTypes::heavy)})
        if (ammo[static_cast<std::size_t>(k)] > 0) power = std::max(power, arrowPowers[static_cast<std::size_t>(k)]);
    // Nothing is kept back in the final battle: there is no day after it. And every formation of
    // its waves keeps the machine away until it is gone, so each is as pressing as a treasure.
    const Spawn* spawn = Spawn::GetInstance();
    const bool finalBattle = spawn && spawn->currentPlayState == PlayState::FINAL_BOSS;
    if (finalBattle)
        for (Sighting& s : sightings)
            if (s.kind == Sighting::Kind::EMPTY) s.kind = Sighting::Kind::TREASURE;
    const int spare = finalBattle ? 0 : static_cast<int>(std::lround(static_cast<float>(spareArrows) * careless.skill));
    int pick = AutoPlayPolicy::ChooseTarget(sightings, kShotSeconds, power, arrowsLeft, spare);
    // A careless player shoots at whatever it sees first.
    if (!sightings.empty() && careless.Slips(kAnyTarget))
        pick = static_cast<int>(std::min(careless.Chance() * static_cast<float>(sightings.size()),
                                         static_cast<float>(sightings.size() - 1)));
    if (pick < 0) return false;
    if (const std::size_t o = origin[static_cast<std::size_t>(pick)]; o >= seen.size()) {
        const SkyReader::SeenFly& fly = *flies[o - seen.size()];
        aim = {fly.object, fly.position, fly.velocity, 1, 0, Aimed::FLY};
        return true;
    }
    const SkyReader::SeenBalloon& target = seen[origin[static_cast<std::size_t>(pick)]];
    const bool boss = sightings[static_cast<std::size_t>(pick)].kind == Sighting::Kind::BOSS;
    aim = {target.shield ? target.shield : target.object,
           target.position,
           target.velocity,
           target.hp,
           0,
           target.shield ? Aimed::SHIELD
           : boss        ? Aimed::BOSS
                         : Aimed::BALLOON};
    for (const SkyReader::SeenBalloon& s : seen) {
        if (s.object == target.object || s.hp <= 0) continue;
        const float dx = s.position.x - target.position.x, dy = s.position.y - target.position.y;
        if (dx * dx + dy * dy < kCrowdRadius * kCrowdRadius) ++aim.neighbours;
    }

    // A tough formation that lifts a treasure: a fire arrow in its pig turns it to ham and the
    // treasure falls, for one arrow instead of many.
    const Sighting& chosen = sightings[static_cast<std::size_t>(pick)];
    const int fire = static_cast<int>(ArrowTypes::fire);
    if (chosen.kind == Sighting::Kind::TREASURE && chosen.formationHP >= kFireAtPigHP &&
        ammo[static_cast<std::size_t>(fire)] > 0) {
        for (engine::GameObject* pig : sky.carried[target.root].pigs) {
            if (claimed(pig) > 0) continue;
            const engine::Vector3 p = pig->GetTransform().Position() + engine::Vector3{0, kPigAimHeight, 0};
            const engine::Rigidbody* body = pig->GetComponent<engine::Rigidbody>();
            const engine::Vector3 v = body ? body->Velocity() : engine::Vector3{};
            const engine::Vector3 at =
                AutoPlayPolicy::Lead(gun, p + v * GestureSeconds(), v, arrowSpeeds[static_cast<std::size_t>(fire)]);
            if (at.y > reachTop || at.y < kLowestAim || !AutoPlayPolicy::InGunArc(gun, at) ||
                sky.BlockedBySolid(gun, at, pig))
                continue;
            aim = {pig, p, v, 1, 0, Aimed::PIG};
            break;
        }
    }

    // What the arrow meets first on its way is what it hits: aim at that and choose for it.
    const int kind = AutoPlayPolicy::KindFor(ammo, -1, aim.hp, aim.neighbours, aim.what);
    const float speed = arrowSpeeds[static_cast<std::size_t>(std::max(kind, 0))];
    const engine::Vector3 at =
        AutoPlayPolicy::Lead(gun, aim.position + aim.velocity * GestureSeconds(), aim.velocity, speed);
    if (const Body* first = AutoPlayPolicy::FirstInTheWay(gun, at, speed, aim.object, sky.bodies);
        first && first->hp > 0) {
        aim.object = first->object;
        aim.position = first->position;
        aim.velocity = first->velocity;
        aim.hp = first->hp;
        aim.what = first->what;
    }
    return true;
}

int AimChooser::ChooseKind(const std::array<int, 5>& ammo, const std::array<int, 5>& owned, int current, const Aim& aim,
                           Carelessness& careless) {
    int kind = AutoPlayPolicy::KindFor(ammo, current, aim.hp, aim.neighbours, aim.what);
    // A careless player fires what is loaded, whatever the target.
    if (kind != current && IsAmmunitionKind(current) && owned[static_cast<std::size_t>(current)] > 0 &&
        careless.Slips(kKeepsTheKind))
        kind = current;
    return kind;
}

engine::Vector3 AimChooser::AimPoint(engine::Vector3 gun, const Aim& aim, int kind, Carelessness& careless) const {
    const float speed = arrowSpeeds[static_cast<std::size_t>(kind)];
    const engine::Vector3 from = aim.position + aim.velocity * GestureSeconds();
    engine::Vector3 at = AutoPlayPolicy::Lead(gun, from, aim.velocity, speed);
    if (careless.skill < 1) {
        // A hurried aim: part of the lead forgotten and the line a few degrees off.
        const float carelessness = 1 - careless.skill;
        at = AutoPlayPolicy::Lead(gun, from, aim.velocity * (1 - carelessness * kMostLeadForgotten * careless.Chance()),
                                  speed);
        const float error =
            carelessness * kMostAimError * (careless.Chance() - careless.Chance()) * engine::Mathf::Deg2Rad;
        const float dx = at.x - gun.x, dy = at.y - gun.y;
        at = {gun.x + dx * std::cos(error) - dy * std::sin(error), gun.y + dx * std::sin(error) + dy * std::cos(error),
              at.z};
    }
    return at;
}

void AimChooser::Claim(const Aim& aim, int kind, engine::Vector3 gun, engine::Vector3 at) {
    // A fire arrow that cannot burst its balloon burns it down, and one in a pig ends that pig.
    const float speed = arrowSpeeds[static_cast<std::size_t>(kind)];
    const float dx = at.x - gun.x, dy = at.y - gun.y;
    const float flight = std::sqrt(dx * dx + dy * dy) / std::max(speed, 1.0f);
    const bool burns = kind == static_cast<int>(ArrowTypes::fire) && aim.what != Aimed::SHIELD;
    const int damage = burns ? aim.hp : arrowPowers[static_cast<std::size_t>(kind)];
    Claimed& claim = claims[Key(aim.object)];
    claim.damage += damage;
    claim.until = engine::Time::ScaledTime() + GestureSeconds() + flight + kClaimSlack;
}

}  // namespace hamfall
