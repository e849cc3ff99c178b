#pragma once

#include "engine/Vector3.h"

#include <array>
#include <vector>

namespace engine {
class GameObject;
}

namespace hamfall {

/// The autoplayer's decisions as pure functions of what it sees: where to pull, how far to lead,
/// which arrow, which target, what to buy, when to make a second tap or wake the dragon. Nothing
/// here reads the scene or touches it.
class AutoPlayPolicy {
public:
    /// From the decision to the release of the pull (three steps of two frames).
    static constexpr float kGestureSeconds = 0.1f;
    /// The width of the view, in world units.
    static constexpr float kViewWidth = 2048;
    /// Flies a player keeps for the dragon (and the shop's pack of them).
    static constexpr int kFliesWanted = 10;
    /// What makes the second tap of an upgraded arrow worth it, by kind: the bomb's damage, the
    /// balloons the shurikens fan out to, the hit points under the heavy load.
    static constexpr std::array<float, 5> kTapWorth{1e9f, 1e9f, 4, 3, 2};

    /// One balloon as the autoplayer sees it.
    struct Sighting {
        enum class Kind {
            TREASURE,  // lifts a pig that still holds a treasure
            BOSS,      // a boss ship's balloon: its escape takes every treasure
            PICKUP,    // carries a pickup
            EMPTY,     // carries nothing that matters any more
            FLY,       // a fly for the dragon
        };
        Kind kind = Kind::EMPTY;
        engine::Vector3 position;
        /// Hit points not yet spoken for by arrows on their way or a burn.
        int hp = 1;
        /// The same over the balloon's whole formation.
        int formationHP = 1;
        /// Seconds until the balloon is out of reach or what it lifts is lost, whichever is first.
        float deadline = 1e9f;
    };

    /// Where to pull to, from `gun`, so that an arrow flies from `gun` towards `target`: the gun
    /// turns to the pull's angle and shoots away from it (control mode 0), or towards the finger
    /// (control mode 1).
    static engine::Vector3 PullPoint(engine::Vector3 gun, engine::Vector3 target, bool anywhereMode, float pull);
    /// Where a target at `position` moving at `velocity` will be met by an arrow of `speed`
    /// leaving `from` (a few rounds of refinement; the position itself when no meeting is found).
    static engine::Vector3 Lead(engine::Vector3 from, engine::Vector3 position, engine::Vector3 velocity, float speed);
    /// What an arrow is aimed at.
    enum class Aimed {
        BALLOON,  // a balloon of a formation or a pickup
        BOSS,     // a boss ship's balloon
        SHIELD,   // the board in front of a boss balloon
        PIG,      // a pig that holds a treasure
        FLY,      // a fly for the dragon
    };
    /// The arrow kind for `what` with `targetHP` hit points and `neighbours` balloons close by,
    /// from the arrows owned per kind (-1 or 0: none) and the kind loaded now.
    static int KindFor(const std::array<int, 5>& ammo, int current, int targetHP, int neighbours,
                       Aimed what = Aimed::BALLOON);
    /// The sighting to shoot now, -1 for none: the one with the least time to spare once the
    /// shots its formation takes are fired (at `shotSeconds` a shot and `power` a hit), a boss
    /// ahead of a treasure; a pickup when nothing presses (or when arrows run low); a balloon
    /// that carries nothing only with `arrowsLeft` above `spare`; a formation that cannot come
    /// down in time only when nothing else is left.
    static int ChooseTarget(const std::vector<Sighting>& sightings, float shotSeconds, int power, int arrowsLeft,
                            int spare);
    /// Whether an arrow from the gun at `gun` can fly towards `target`: the gun turns from
    /// straight left to 75 degrees up and 5 down.
    static bool InGunArc(engine::Vector3 gun, engine::Vector3 target);

    /// A pack of arrows on offer in the shop.
    struct Pack {
        int type = 0;
        int amount = 0;
        int price = 0;
    };
    /// The pack to buy, -1 for none: of the kind the player has (`ammo` -1: not yet) that is
    /// furthest below what a day `wants`, the most arrows for the coins among its packs, none
    /// dearer than `spendable`.
    static int ChoosePack(const std::vector<Pack>& packs, const std::array<int, 5>& ammo,
                          const std::array<int, 5>& wants, int spendable);

    /// Anything the shop offers that can be bought now.
    struct Offer {
        enum class What { PACK, UPGRADE, LIFE, FLIES };
        What what = What::PACK;
        int type = 0;  // the arrow kind of a pack or an upgrade
        int amount = 0;
        int price = 0;
    };
    /// The shop as the player sees it on a visit.
    struct ShopView {
        std::vector<Offer> offers;
        std::array<int, 5> ammo{};      // -1: a kind not met yet
        std::array<int, 5> upgraded{};  // 1: upgraded
        std::array<int, 5> fired{};     // arrows fired per kind so far
        int coins = 0;
        int stolen = 0;
        int flies = 0;
    };
    /// The kind to upgrade next: the most fired of those the player has and has not upgraded,
    /// once `minShots` of it are fired; -1 for none. Its price is saved up for.
    static int UpgradeGoal(const ShopView& shop, int minShots);
    /// What a good player buys next, -1 for nothing: a treasure back once `buyBackFrom` are
    /// gone, then the packs a day `wants`, then the upgrade goal, then ten flies when it has
    /// fewer than ten and they leave the goal's price; always keeping `reserve` coins.
    static int ChoosePurchase(const ShopView& shop, const std::array<int, 5>& wants, int reserve, int minShots,
                              int buyBackFrom);
    /// What catches a careless player's eye, -1 for nothing: entry `pick` (0 to 1) of the
    /// offers it can pay for with every coin it has.
    static int EyeCatcher(const ShopView& shop, float pick);

    /// Something an arrow can meet on its way: a balloon or a shield.
    struct Body {
        engine::GameObject* object = nullptr;
        engine::Vector3 position, velocity;
        float radius = 60;
        /// Hit points not yet spoken for.
        int hp = 1;
        Aimed what = Aimed::BALLOON;
    };
    /// The body an arrow of `speed` from `from` towards `to` meets before it gets to `target`
    /// (each body where it will be when the arrow passes), nullptr when the way is clear.
    static const Body* FirstInTheWay(engine::Vector3 from, engine::Vector3 to, float speed,
                                     const engine::GameObject* target, const std::vector<Body>& bodies);

    /// What a second tap on an upgraded arrow of `kind` at `at` would do now to the `balloons`
    /// (hp: hit points left): the bomb's damage within its blast, the balloons the shurikens
    /// fan out to, the hit points right below the heavy arrow that its load falls on.
    static float SecondTapWorth(int kind, engine::Vector3 at, const std::vector<Body>& balloons);
    /// Whether to make the second tap on an upgraded arrow of `kind` flying at `at` with
    /// `velocity` now: it lands `tapDelay` seconds from now, the next chance is `nextLook` later.
    /// Yes at the best moment near enough balloons; yes for anything at all before the arrow
    /// leaves the view (below `viewTop`); no while it is far from anything worth it.
    static bool SecondTapNow(int kind, engine::Vector3 at, engine::Vector3 velocity, const std::vector<Body>& balloons,
                             float tapDelay, float nextLook, float viewTop);
    /// Whether the dragon's sweep is worth its `flies` now: ten or more, and a sky of `balloons`
    /// enough for eleven fireballs, or a boss up, or a treasure about to get away.
    static bool SweepWorth(int flies, int balloons, bool bossUp, bool treasureInDanger);
};

}  // namespace hamfall
