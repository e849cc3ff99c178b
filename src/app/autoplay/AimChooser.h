#pragma once

#include "app/autoplay/AutoPlayPolicy.h"
#include "app/autoplay/SkyReader.h"
#include "engine/Vector3.h"

#include <array>
#include <cstdint>
#include <map>

namespace engine {
class GameObject;
}

namespace hamfall {

class Carelessness;

/// Chooses what the next shot is at and where it goes: the target from the sky as read, the
/// arrow kind for it, the lead for the arrow's flight (and a careless player's strays), and what
/// each arrow on its way has already claimed so that the next one goes elsewhere.
class AimChooser {
public:
    using Aimed = AutoPlayPolicy::Aimed;
    /// What the next shot is at.
    struct Aim {
        engine::GameObject* object = nullptr;
        engine::Vector3 position, velocity;
        int hp = 1;
        int neighbours = 0;
        Aimed what = Aimed::BALLOON;
    };

    /// Arrow speed per kind until one is seen in flight (units per second).
    std::array<float, 5> arrowSpeeds{2600, 2600, 2400, 2900, 2200};
    /// Power per kind as seen on arrows in flight.
    std::array<int, 5> arrowPowers{1, 1, 1, 2, 3};
    /// Arrows of all kinds kept back before a balloon that carries nothing is worth a shot.
    int spareArrows = 20;
    /// Arrows per kind kept back for the day's boss while it is still to come.
    std::array<int, 5> keptForBoss{0, 0, 10, 6, 8};
    /// A treasure formation was about to get away at the last aim.
    bool treasureInDanger = false;

    /// Arrows in flight tell their kind's real launch speed and power.
    void Learn(const std::vector<SkyReader::ArrowSeen>& arrows);
    /// The arrows per kind there are to use out of `owned`: while the day's boss is still to
    /// come some strong ones are kept for it (less by a careless player), unless nothing else
    /// is left.
    std::array<int, 5> Usable(const std::array<int, 5>& owned, bool bossToCome, float skill) const;
    /// The target for a shot from `gun` with `ammo`; false when nothing is worth an arrow now.
    bool FindAim(engine::Vector3 gun, const std::array<int, 5>& ammo, Aim& aim, Carelessness& careless);
    /// The kind to fire at `aim` with `ammo`, the kind `current` loaded (`owned` per kind).
    static int ChooseKind(const std::array<int, 5>& ammo, const std::array<int, 5>& owned, int current, const Aim& aim,
                          Carelessness& careless);
    /// Where to send an arrow of `kind` from `gun` to meet `aim`.
    engine::Vector3 AimPoint(engine::Vector3 gun, const Aim& aim, int kind, Carelessness& careless) const;
    /// What an arrow of `kind` fired from `gun` at `at` will take of `aim`, until it should have
    /// arrived.
    void Claim(const Aim& aim, int kind, engine::Vector3 gun, engine::Vector3 at);
    int Claims() const { return static_cast<int>(claims.size()); }

private:
    /// Damage already on its way to a balloon, until the arrow should have arrived.
    struct Claimed {
        int damage = 0;
        float until = 0;
    };
    std::map<std::uint64_t, Claimed> claims;
};

}  // namespace hamfall
