/*
 * Picks a target from a list of sightings and works out where to shoot, with human imprecision
 * mixed in. Choose is a plain ranking without chance. The other methods read the tuning fields and
 * draw from the caller's Carelessness source, so changing the number or order of draws changes how
 * a given seed plays.
 */
#include "app/autoplay/Newcomer.h"

#include "app/autoplay/Carelessness.h"
#include "engine/Mathf.h"

#include <cmath>

namespace hamfall {

namespace {

// A lower number is more pressing. The flags are tested in order, so a boss that also lifts a
// treasure ranks 0.
int Rank(const Newcomer::Seen& s) {
    if (s.boss) return 0;
    if (s.treasure) return 1;
    if (s.pickup) return 2;
    return 3;
}

float Between(float low, float high, Carelessness& slips) { return low + (high - low) * slips.Chance(); }

}  // namespace

int Newcomer::Choose(const std::vector<Seen>& seen, std::uint64_t watched) {
    // An empty list leaves this at -1, the answer for no target.
    int best = -1;
    int kept = -1;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const Seen& s = seen[i];
        if (s.id == watched) kept = static_cast<int>(i);
        if (best < 0) {
            best = static_cast<int>(i);
            continue;
        }
        const Seen& b = seen[static_cast<std::size_t>(best)];
        // Within a rank the larger y wins; at equal height the earlier entry stays.
        if (Rank(s) < Rank(b) || (Rank(s) == Rank(b) && s.position.y > b.position.y)) best = static_cast<int>(i);
    }
    // A person stays on the balloon it is lining up unless something plainly more pressing shows.
    if (kept >= 0 && Rank(seen[static_cast<std::size_t>(kept)]) <= Rank(seen[static_cast<std::size_t>(best)]))
        return kept;
    return best;
}

engine::Vector3 Newcomer::AimPoint(engine::Vector3 gun, engine::Vector3 position, engine::Vector3 motion,
                                   Carelessness& slips) const {
    const float dx = position.x - gun.x, dy = position.y - gun.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Seconds of motion to lead by: at distance 1000 a drawn sense of 0.35 gives 0.35 * 1000 /
    // 2500 = 0.14.
    const float lead = Between(leadSenseMin, leadSenseMax, slips) * distance / feltArrowSpeed;
    const engine::Vector3 at{position.x + motion.x * lead, position.y + motion.y * lead, position.z};
    // At distance 500 this is 5 + 4 * 0.5 = 7 degrees.
    const float most = aimErrorDegrees + aimErrorPerThousand * distance / 1000;
    const float error = most * (slips.Chance() - slips.Chance()) * engine::Mathf::Deg2Rad;
    const float ax = at.x - gun.x, ay = at.y - gun.y;
    // Turning the led point around the gun changes the direction but keeps the distance.
    return {gun.x + ax * std::cos(error) - ay * std::sin(error), gun.y + ax * std::sin(error) + ay * std::cos(error),
            at.z};
}

float Newcomer::Reaction(Carelessness& slips) const { return Between(reactionMin, reactionMax, slips); }

float Newcomer::PullLength(Carelessness& slips) const { return Between(pullMin, pullMax, slips); }

float Newcomer::Pause(Carelessness& slips) const { return Between(pauseMin, pauseMax, slips); }

}  // namespace hamfall
