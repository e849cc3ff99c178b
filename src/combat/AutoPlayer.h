#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace hamfall {

/// A player that plays by itself through the same touches a person makes: it leaves the intro,
/// starts or continues a game from the menu, answers the day's panels, and in a day shoots as a
/// good player would: the treasure closest to getting away first (a boss before all), a pickup
/// when nothing presses, never a balloon already spoken for by an arrow on its way or a burn,
/// leading its target for the arrow's flight, with the kind the target calls for, and keeping
/// strong arrows back for the day's boss. In the shop it buys the arrows it is short of, a
/// treasure back once a few are gone, the upgrade of the kind it fires most once it can pay for
/// it beyond its reserve, and flies on the dragon's days. With a lower `skill` (the environment
/// variable HAMFALL_AUTOPLAY_SKILL, 0 to 1) it plays as a careless player: its aim strays, it
/// fires at anything without waiting for a clear line, keeps nothing back and buys what catches
/// its eye. It reads the scene only as a player sees it and changes nothing but through
/// touches. It lives across scene loads; `--autoplay` makes one, and the menu can use it as an
/// attract mode.
class AutoPlayer : public engine::Component {
public:
    /// Seconds of real time between two decisions (a person's reaction).
    float thinkInterval = 0.08f;
    /// Seconds between shots at least; the gun's reload sets the real pace.
    float shotInterval = 0.5f;
    /// Length of the pull, enough for the gun's full turn.
    float pullLength = 300;
    /// Arrow speed per kind until one is seen in flight (units per second).
    std::array<float, 5> arrowSpeeds{2600, 2600, 2400, 2900, 2200};
    /// Arrows of all kinds kept back before a balloon that carries nothing is worth a shot.
    int spareArrows = 20;
    /// Arrows per kind kept back for the day's boss while it is still to come.
    std::array<int, 5> keptForBoss{0, 0, 10, 6, 8};
    /// In the shop: arrows per kind a day wants at hand, and coins never spent.
    std::array<int, 5> shopWants{60, 15, 12, 12, 10};
    int coinReserve = 1000;
    /// 1 plays well; towards 0 ever more carelessly (aim error, wasted shots, impulse buys).
    float skill = 1;
    /// Arrows fired per kind over the whole run: the most used kind is upgraded first.
    std::array<int, 5> firedPerKind{};
    /// A kind is worth its upgrade once this many of it have been fired.
    int upgradeAfterShots = 30;

    int shots = 0;
    int taps = 0;
    std::string lastAction;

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

    /// The one autoplayer, made on first call and kept across scene loads.
    static AutoPlayer* Enable();
    static AutoPlayer* GetInstance();

    void Update() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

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

    /// This day: flies eaten, sweeps fired, and second taps (or fuses) that went off near
    /// balloons worth it or far from them.
    int fliesEaten = 0;
    int sweeps = 0;
    int burstsNear = 0;
    int burstsFar = 0;
    /// Times the second taps of upgraded arrows (false: lets any lift of a finger do it).
    bool timesSecondTaps = true;

private:
    /// An upgraded arrow of its own in flight, watched until its second effect goes off.
    struct Special {
        engine::Handle<engine::GameObject> arrow;
        int kind = 0;
        float worth = 0;
        float firedAt = 0;
    };
    /// The balloons as an arrow's second effect meets them.
    std::vector<Body> SecondTapTargets() const;
    /// Follows the upgraded arrows in flight and counts where their effects go off.
    void WatchSpecialArrows();
    /// The upgraded arrow whose second tap is still to come, nullptr for none.
    Special* Pending();
    /// Touches the dragon when its sweep is worth it; true when it did.
    bool WakeTheDragon();

    struct Step {
        int frames = 1;  // frames to wait before this step
        enum class Phase { DOWN, MOVE, UP } phase = Phase::DOWN;
        engine::Vector3 at;
    };
    /// Damage already on its way to a balloon, until the arrow should have arrived.
    struct Claim {
        int damage = 0;
        float until = 0;
    };
    /// What the next shot is at.
    struct Aim {
        engine::GameObject* object = nullptr;
        engine::Vector3 position, velocity;
        int hp = 1;
        int neighbours = 0;
        Aimed what = Aimed::BALLOON;
    };

    /// Taps the active object named `name` (or its copy) if it takes touches; true when tapped.
    bool TapObject(const std::string& name);
    void Tap(engine::Vector3 at);
    bool HandlePanels();
    /// Buys one thing (see ChoosePurchase, and EyeCatcher when careless); false when nothing
    /// is worth it.
    bool HandleShop();
    /// A number from 0 to 1 for the careless player's slips (its own source, so that the
    /// day's script draws the same numbers as for a good player).
    float Chance();
    /// Whether a slip of weight `w` (scaled by the carelessness) happens now; never for skill 1.
    bool Slips(float w);
    /// Whether `o` is where it was at the last look (panels slide and questions rise first).
    bool Settled(const engine::GameObject& o);
    bool HandleMenus();
    bool PlayTheDay();
    /// Logs how the day ended, once per day.
    void WatchTheEnding();
    bool FindAim(engine::Vector3 gun, const std::array<int, 5>& ammo, Aim& aim);
    void RunGesture();

    std::deque<Step> gesture;
    int waitFrames = 0;
    float nextThink = 0;
    float nextShot = 0;
    std::map<std::uint64_t, Claim> claims;
    /// The day whose ending was logged, -1 for none.
    int endingLogged = -1;
    /// Speed and power per kind as seen on arrows in flight.
    std::array<int, 5> arrowPowers{1, 1, 1, 2, 3};
    /// Packs bought in the shop that is open now.
    int packsBought = 0;
    /// Impulse buys left in the shop that is open now (careless), -1 before they are drawn.
    int impulsesLeft = -1;
    /// The shop open now was left without the arrows a day wants (logged once).
    bool leftShort = false;
    /// An upgrade was tapped: its question is answered yes.
    bool upgradeAsked = false;
    /// This day: seconds the gun waited with no arrow at all, and kinds that ran out.
    float drySeconds = 0;
    std::array<bool, 5> ranOut{};
    std::map<std::string, engine::Vector3> seenAt;
    std::vector<Special> specials;
    /// The dragon's meter at the last look (-1: not seen), and when it may be touched next.
    int lastMeter = -1;
    float nextDragonLook = 0;
    /// A treasure formation was about to get away at the last aim.
    bool treasureInDanger = false;
    std::mt19937 slips;
    bool slipsSeeded = false;
};

}  // namespace hamfall
