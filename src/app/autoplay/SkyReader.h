#pragma once

#include "app/autoplay/AutoPlayPolicy.h"
#include "engine/Vector3.h"

#include <functional>
#include <map>
#include <vector>

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace hamfall {

class Balloon;

/// Reads the sky as a player sees it: the balloons that are up with what they carry, their
/// boards, positions and speeds, the pigs that still hold a treasure, what an arrow sticks in on
/// its way, the flies for the dragon and the arrows in flight. It changes nothing.
class SkyReader {
public:
    using Body = AutoPlayPolicy::Body;
    /// Damage already on its way to an object.
    using Claimed = std::function<int(const engine::GameObject*)>;
    /// Climbs slower than this are taken as this, so a hanging balloon still has a deadline.
    static constexpr float kSlowestClimb = 30;

    /// A balloon, with what is left of it once the arrows on their way and its burn are done;
    /// a shielded balloon is reached through its board (position and hit points are the board's).
    struct SeenBalloon {
        engine::GameObject* object;
        const engine::GameObject* root;
        Balloon* balloon;
        engine::Vector3 position, velocity;
        int hp;
        engine::GameObject* shield;
    };
    struct SeenFly {
        engine::GameObject* object;
        engine::Vector3 position, velocity;
    };
    /// The pigs of a formation that still hold a treasure, and how many are already under fire.
    struct Carried {
        std::vector<engine::GameObject*> pigs;
        int underFire = 0;
    };
    /// An arrow in flight: its kind, speed and power.
    struct ArrowSeen {
        int kind;
        float speed;
        int power;
    };

    /// The sky at one look.
    struct Sky {
        /// An arrow still meets a balloon up to here; a treasure thrown up from above the save
        /// line flies out of the view.
        float reachTop = 0;
        float saveLine = 0;
        std::map<const engine::GameObject*, Carried> carried;
        std::vector<SeenBalloon> balloons;
        /// The balloons and boards an arrow can meet on its way.
        std::vector<Body> bodies;
        /// Hit points left per formation (by its root).
        std::map<const engine::GameObject*, int> formationHP;
        /// The flies not yet spoken for, while the dragon is there to eat them.
        std::vector<SeenFly> flies;
        /// What an arrow sticks in on its way without bursting anything: hulls, platforms, pigs.
        std::vector<const engine::Collider*> solids;

        /// Whether an arrow from `gun` towards `to` sticks in a solid before it gets near `target`.
        bool BlockedBySolid(engine::Vector3 gun, engine::Vector3 to, const engine::GameObject* target) const;
    };

    static Sky Read(const Claimed& claimed);
    /// The balloons as an arrow's second effect meets them.
    static std::vector<Body> Balloons();
    /// The balloons in the dragon's sweep band, and whether a boss balloon is among them.
    static int InSweepBand(bool& bossUp);
    static std::vector<ArrowSeen> ArrowsInFlight();
};

}  // namespace hamfall
