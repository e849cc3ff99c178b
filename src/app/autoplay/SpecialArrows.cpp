/*
 * Follows upgraded arrows from one Watch call to the next, so that each second effect is scored by
 * the worth measured at the last look before it went off. Watch first settles or measures again
 * the arrows it knows, then adds new ones. Pending reads the same list without changing it, so it
 * knows just the arrows that Watch has already found.
 */
#include "app/autoplay/SpecialArrows.h"

#include "app/autoplay/AutoPlayPolicy.h"
#include "app/autoplay/DayStatistics.h"
#include "app/autoplay/SkyReader.h"
#include "combat/Arrow.h"
#include "combat/ArrowHeavyUpgraded.h"
#include "combat/ArrowMetalUpgraded.h"
#include "combat/ArrowWithBomb.h"
#include "combat/CombatTags.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/ArrowTypes.h"

#include <algorithm>

namespace hamfall {

namespace {

// A special arrow is waited for at most this long: then the next shot goes whatever it does.
constexpr float kMostHold = 2.5f;

// Whether an upgraded arrow's second effect has gone off (a bomb that is gone has exploded).
bool WentOff(const engine::GameObject* o, int kind) {
    // With the object gone there is no flag left to read, so the remembered kind decides: fire
    // counts as gone off, metal and heavy do not.
    if (!o) return kind == static_cast<int>(ArrowTypes::fire);
    if (const auto* bomb = o->GetComponent<ArrowWithBomb>()) return bomb->isExploded;
    if (const auto* metal = o->GetComponent<ArrowMetalUpgraded>()) return metal->isTapped;
    if (const auto* heavy = o->GetComponent<ArrowHeavyUpgraded>()) return heavy->isTapped;
    return false;
}

}  // namespace

void SpecialArrows::Watch(DayStatistics& stats) {
    std::vector<AutoPlayPolicy::Body> targets;
    bool looked = false;
    for (auto it = specials.begin(); it != specials.end();) {
        engine::GameObject* o = it->arrow.Get();
        if (WentOff(o, it->kind)) {
            // The worth is from an earlier call, because this test comes before the new
            // measurement below. An arrow that goes off before its first measurement counts with
            // 0.
            stats.CountBurst(it->worth >= AutoPlayPolicy::kTapWorth[static_cast<std::size_t>(it->kind)]);
            it = specials.erase(it);
            continue;
        }
        // A metal or heavy arrow that vanished untapped is dropped without being counted.
        if (!o) {
            it = specials.erase(it);
            continue;
        }
        // The balloons are read once per call, and not at all when no known arrow needs measuring.
        if (!looked) targets = SkyReader::Balloons();
        looked = true;
        it->worth = AutoPlayPolicy::SecondTapWorth(it->kind, o->GetTransform().Position(), targets);
        ++it;
    }
    for (engine::GameObject* a : engine::GameObject::FindGameObjectsWithTag(tags::kArrow)) {
        const Arrow* arrow = a->GetComponent<Arrow>();
        // The object exists here, so the kind of -1 plays no part in the answer.
        if (!arrow || !arrow->isActive || WentOff(a, -1)) continue;
        int kind = -1;
        if (a->GetComponent<ArrowWithBomb>())
            kind = static_cast<int>(ArrowTypes::fire);
        else if (a->GetComponent<ArrowMetalUpgraded>())
            kind = static_cast<int>(ArrowTypes::metal);
        else if (a->GetComponent<ArrowHeavyUpgraded>())
            kind = static_cast<int>(ArrowTypes::heavy);
        if (kind < 0) continue;
        const bool known =
            std::any_of(specials.begin(), specials.end(), [&](const Special& s) { return s.arrow.Get() == a; });
        if (!known) specials.push_back({a, kind, 0, engine::Time::ScaledTime()});
    }
}

// The pointer leads into `specials`, so it must not be kept across a call to Watch or Clear, which
// can move or remove the entry.
SpecialArrows::Special* SpecialArrows::Pending() {
    const float now = engine::Time::ScaledTime();
    for (Special& s : specials) {
        engine::GameObject* o = s.arrow.Get();
        const Arrow* arrow = o ? o->GetComponent<Arrow>() : nullptr;
        // An arrow past the hold time is skipped here but stays in the list, so Watch still scores
        // it.
        if (arrow && arrow->isActive && !WentOff(o, s.kind) && now - s.firedAt < kMostHold) return &s;
    }
    return nullptr;
}

}  // namespace hamfall
