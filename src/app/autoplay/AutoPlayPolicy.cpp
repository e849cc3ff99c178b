#include "app/autoplay/AutoPlayPolicy.h"

#include "combat/ArrowWithBomb.h"
#include "combat/Fluffy.h"
#include "engine/Mathf.h"
#include "game/ArrowTypes.h"

#include <algorithm>
#include <cmath>

namespace hamfall {

namespace {

// The gun's arc, as flight directions in degrees, a degree inside each end.
constexpr float kArcLow = 106;
constexpr float kArcHigh = 184;
// Urgency offsets in seconds: a boss goes first, a pickup waits for calm unless arrows run
// low, a balloon carrying nothing waits for everything else.
constexpr float kBossHead = 2;
constexpr float kPickupHead = 2.5f;
constexpr int kLowArrows = 10;
constexpr float kEmptyLag = 60;
constexpr float kHopeless = 30;
constexpr float kHopeSlack = 0.5f;
// A fly is worth an arrow when nothing presses more than it by this, and with arrows to spare.
constexpr float kFlyLag = 8;
// What makes a second tap worth it: the shurikens' reach, the heavy load's width.
constexpr float kShurikenReach = 450;
constexpr float kDropHalfWidth = 90;
// The dragon's sweep: a sky this full is worth eleven fireballs.
constexpr int kSweepCrowd = 8;

}  // namespace

engine::Vector3 AutoPlayPolicy::PullPoint(engine::Vector3 gun, engine::Vector3 target, bool anywhereMode, float pull) {
    engine::Vector3 u{target.x - gun.x, target.y - gun.y, 0};
    const float length = std::sqrt(u.x * u.x + u.y * u.y);
    if (length < 1e-3f) return gun;
    u = {u.x / length, u.y / length, 0};
    // The arrow leaves against the gun's axis; the gun turns to the pull in mode 0 and away from
    // the finger in mode 1, so the pull goes away from the target in the first and towards it in
    // the second.
    const float sign = anywhereMode ? 1.0f : -1.0f;
    return {gun.x + sign * u.x * pull, gun.y + sign * u.y * pull, 0};
}

engine::Vector3 AutoPlayPolicy::Lead(engine::Vector3 from, engine::Vector3 position, engine::Vector3 velocity,
                                     float speed) {
    if (speed <= 0) return position;
    engine::Vector3 aim = position;
    for (int i = 0; i < 4; ++i) {
        const float dx = aim.x - from.x;
        const float dy = aim.y - from.y;
        const float t = std::sqrt(dx * dx + dy * dy) / speed;
        aim = {position.x + velocity.x * t, position.y + velocity.y * t, position.z};
    }
    return aim;
}

int AutoPlayPolicy::ChoosePack(const std::vector<Pack>& packs, const std::array<int, 5>& ammo,
                               const std::array<int, 5>& wants, int spendable) {
    // The kind furthest below what a day wants, among those the player has, and the pack of it
    // that gives the most arrows for the coins.
    int best = -1;
    float bestNeed = 0, bestValue = 0;
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const Pack& p = packs[i];
        if (p.amount <= 0 || p.type < 0 || p.type >= kArrowKinds || p.price > spendable) continue;
        const int have = ammo[static_cast<std::size_t>(p.type)];
        const int want = wants[static_cast<std::size_t>(p.type)];
        if (have < 0 || have >= want) continue;
        const float need = static_cast<float>(want - have) / static_cast<float>(want);
        const float value = static_cast<float>(p.amount) / static_cast<float>(std::max(p.price, 1));
        if (need > bestNeed + 1e-4f || (best >= 0 && std::fabs(need - bestNeed) <= 1e-4f && value > bestValue)) {
            best = static_cast<int>(i);
            bestNeed = need;
            bestValue = value;
        }
    }
    return best;
}

int AutoPlayPolicy::UpgradeGoal(const ShopView& shop, int minShots) {
    int goal = -1;
    for (const Offer& o : shop.offers) {
        if (o.what != Offer::What::UPGRADE || o.type < 0 || o.type >= kArrowKinds) continue;
        const auto k = static_cast<std::size_t>(o.type);
        if (shop.ammo[k] < 0 || shop.upgraded[k] != 0 || shop.fired[k] < minShots) continue;
        if (goal < 0 || shop.fired[k] > shop.fired[static_cast<std::size_t>(goal)]) goal = o.type;
    }
    return goal;
}

int AutoPlayPolicy::ChoosePurchase(const ShopView& shop, const std::array<int, 5>& wants, int reserve, int minShots,
                                   int buyBackFrom) {
    const int spendable = shop.coins - reserve;
    const auto find = [&](Offer::What what, int type) {
        for (std::size_t i = 0; i < shop.offers.size(); ++i)
            if (shop.offers[i].what == what && (type < 0 || shop.offers[i].type == type)) return static_cast<int>(i);
        return -1;
    };
    const auto priceOf = [&](int i) { return shop.offers[static_cast<std::size_t>(i)].price; };
    // A treasure first once a few are gone: losing them all ends the whole game, and arrows
    // come back every day.
    if (const int life = find(Offer::What::LIFE, -1);
        life >= 0 && shop.stolen >= buyBackFrom && priceOf(life) <= spendable)
        return life;
    // Then the arrows a day wants, so that the gun never waits.
    std::vector<Pack> packs;
    std::vector<int> at;
    for (std::size_t i = 0; i < shop.offers.size(); ++i) {
        const Offer& o = shop.offers[i];
        if (o.what != Offer::What::PACK) continue;
        packs.push_back({o.type, o.amount, o.price});
        at.push_back(static_cast<int>(i));
    }
    if (const int pack = ChoosePack(packs, shop.ammo, wants, spendable); pack >= 0)
        return at[static_cast<std::size_t>(pack)];
    // Then the upgrade of the kind fired most, saved up for.
    int saving = 0;
    if (const int goal = UpgradeGoal(shop, minShots); goal >= 0) {
        const int upgrade = find(Offer::What::UPGRADE, goal);
        if (priceOf(upgrade) <= spendable) return upgrade;
        saving = priceOf(upgrade);
    }
    // Flies for the dragon with what the saving leaves.
    if (const int flies = find(Offer::What::FLIES, -1);
        flies >= 0 && shop.flies < kFliesWanted && priceOf(flies) + saving <= spendable)
        return flies;
    return -1;
}

int AutoPlayPolicy::EyeCatcher(const ShopView& shop, float pick) {
    std::vector<int> affordable;
    for (std::size_t i = 0; i < shop.offers.size(); ++i)
        if (shop.offers[i].price <= shop.coins) affordable.push_back(static_cast<int>(i));
    if (affordable.empty()) return -1;
    const auto n = static_cast<float>(affordable.size());
    const auto i = static_cast<std::size_t>(std::clamp(pick * n, 0.0f, n - 1));
    return affordable[i];
}

bool AutoPlayPolicy::InGunArc(engine::Vector3 gun, engine::Vector3 target) {
    const float dx = target.x - gun.x;
    const float dy = target.y - gun.y;
    if (dx * dx + dy * dy < 1) return false;
    // The gun turns from 285 to 5 degrees and shoots against its axis: from 105 degrees (steep
    // up and left) to 185 (a little below straight left); a little margin inside both.
    float angle = std::atan2(dy, dx) * engine::Mathf::Rad2Deg;
    if (angle < 0) angle += 360;
    return angle >= kArcLow && angle <= kArcHigh;
}

int AutoPlayPolicy::ChooseTarget(const std::vector<Sighting>& sightings, float shotSeconds, int power, int arrowsLeft,
                                 int spare) {
    int best = -1;
    float bestUrgency = 1e30f;
    const int perHit = std::max(power, 1);
    for (std::size_t i = 0; i < sightings.size(); ++i) {
        const Sighting& s = sightings[i];
        if (s.hp <= 0) continue;  // already spoken for
        // The time to spare: what is left before the deadline once the shots it takes are fired.
        const int shotsNeeded = (std::max(s.formationHP, s.hp) + perHit - 1) / perHit;
        const float slack = s.deadline - static_cast<float>(shotsNeeded) * shotSeconds;
        float urgency = s.deadline;
        switch (s.kind) {
            case Sighting::Kind::BOSS:
                urgency = slack - kBossHead;
                break;
            case Sighting::Kind::TREASURE:
                // A formation that cannot come down in time is given up while anything else can be saved.
                urgency = slack < -kHopeSlack ? slack + kHopeless : slack;
                break;
            case Sighting::Kind::PICKUP:
                urgency += arrowsLeft < kLowArrows ? -kPickupHead : kPickupHead;
                break;
            case Sighting::Kind::EMPTY:
                if (arrowsLeft <= spare) continue;
                urgency += kEmptyLag;
                break;
            case Sighting::Kind::FLY:
                if (arrowsLeft < kLowArrows) continue;
                urgency += kFlyLag;
                break;
        }
        // Within one formation: the balloon that bursts soonest, then the one leaving first.
        urgency += 0.01f * static_cast<float>(s.hp) - 1e-5f * s.position.y;
        if (urgency < bestUrgency) {
            bestUrgency = urgency;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int AutoPlayPolicy::KindFor(const std::array<int, 5>& ammo, int current, int targetHP, int neighbours, Aimed what) {
    // `current` is -1 while nothing is loaded (the aim asks without one): only real kinds are looked up.
    const auto has = [&](int k) { return IsAmmunitionKind(k) && ammo[static_cast<std::size_t>(k)] > 0; };
    constexpr int kNormal = static_cast<int>(ArrowTypes::normal);
    constexpr int kMulti = static_cast<int>(ArrowTypes::multi);
    constexpr int kFire = static_cast<int>(ArrowTypes::fire);
    constexpr int kMetal = static_cast<int>(ArrowTypes::metal);
    constexpr int kHeavy = static_cast<int>(ArrowTypes::heavy);
    std::vector<int> wishes;
    switch (what) {
        case Aimed::PIG:
            // Fire turns a pig to ham, and its treasure falls.
            wishes = {kFire};
            break;
        case Aimed::FLY:
            // A fly falls to anything: the cheapest arrow.
            break;
        case Aimed::SHIELD:
            // A board takes hits, not burns: the strongest arrow breaks it soonest.
            wishes = {kHeavy, kMetal};
            break;
        case Aimed::BOSS:
            // One fire arrow burns a whole boss balloon down; a strong one is next best.
            if (targetHP >= 3)
                wishes = {kFire, kHeavy, kMetal};
            else if (targetHP >= 2)
                wishes = {kMetal, kHeavy, kFire};
            break;
        case Aimed::BALLOON:
            // Heavy or metal for a tough balloon (fire burns one down when neither is left), a
            // fan or fire for a crowd, plain arrows for the rest.
            if (targetHP >= 3)
                wishes = {kHeavy, kMetal, kFire};
            else if (targetHP >= 2)
                wishes = {kMetal, kHeavy, kFire};
            if (neighbours >= 2) wishes.insert(wishes.end(), {kMulti, kFire});
            break;
    }
    wishes.push_back(kNormal);
    // What runs short gives way to what is there.
    for (int k : wishes)
        if (has(k)) return k;
    if (has(current)) return current;
    for (int k = 0; k < kArrowKinds; ++k)
        if (has(k)) return k;
    return current;
}

const AutoPlayPolicy::Body* AutoPlayPolicy::FirstInTheWay(engine::Vector3 from, engine::Vector3 to, float speed,
                                                          const engine::GameObject* target,
                                                          const std::vector<Body>& bodies) {
    const float lx = to.x - from.x, ly = to.y - from.y;
    const float length = std::sqrt(lx * lx + ly * ly);
    if (length < 1 || speed <= 0) return nullptr;
    const float ux = lx / length, uy = ly / length;
    const Body* first = nullptr;
    float firstAlong = length;
    for (const Body& b : bodies) {
        if (target && b.object == target) continue;
        // Where it will be when the arrow gets that far.
        float along = (b.position.x - from.x) * ux + (b.position.y - from.y) * uy;
        const float t = kGestureSeconds + std::max(along, 0.0f) / speed;
        const float px = b.position.x + b.velocity.x * t - from.x, py = b.position.y + b.velocity.y * t - from.y;
        along = px * ux + py * uy;
        const float across = std::fabs(px * uy - py * ux);
        if (along <= 0 || along >= firstAlong - b.radius || across > b.radius) continue;
        first = &b;
        firstAlong = along;
    }
    return first;
}

float AutoPlayPolicy::SecondTapWorth(int kind, engine::Vector3 at, const std::vector<Body>& balloons) {
    float worth = 0;
    for (const Body& b : balloons) {
        if (b.hp <= 0) continue;
        const float dx = b.position.x - at.x, dy = b.position.y - at.y;
        const float dist = std::sqrt(dx * dx + dy * dy);
        switch (kind) {
            case static_cast<int>(ArrowTypes::fire):
                if (dist < ArrowWithBomb::kBlastRadius)
                    worth += static_cast<float>(std::min(ArrowWithBomb::BlastDamage(dist), b.hp));
                break;
            case static_cast<int>(ArrowTypes::metal):
                if (dist < kShurikenReach) worth += 1;
                break;
            case static_cast<int>(ArrowTypes::heavy):
                if (dy < 0 && std::fabs(dx) < kDropHalfWidth + b.radius) worth += static_cast<float>(b.hp);
                break;
            default:
                break;
        }
    }
    return worth;
}

bool AutoPlayPolicy::SecondTapNow(int kind, engine::Vector3 at, engine::Vector3 velocity,
                                  const std::vector<Body>& balloons, float tapDelay, float nextLook, float viewTop) {
    if (kind < 0 || kind >= kArrowKinds) return false;
    const auto worthIn = [&](float t) {
        std::vector<Body> later = balloons;
        for (Body& b : later) b.position = b.position + b.velocity * t;
        return SecondTapWorth(kind, at + velocity * t, later);
    };
    const float now = worthIn(tapDelay);
    const float next = worthIn(tapDelay + nextLook);
    // At the best of the moments it can still catch.
    if (now >= kTapWorth[static_cast<std::size_t>(kind)] && now >= next) return true;
    // Anything at all rather than nothing once the arrow is about to leave.
    const engine::Vector3 then = at + velocity * (tapDelay + nextLook);
    const bool leaving = then.x < 0 || then.x > kViewWidth || then.y > viewTop || then.y < 0;
    return leaving && now > 0;
}

bool AutoPlayPolicy::SweepWorth(int flies, int balloons, bool bossUp, bool treasureInDanger) {
    return flies >= Fluffy::totalFliesToFire && (balloons >= kSweepCrowd || bossUp || treasureInDanger);
}

}  // namespace hamfall
