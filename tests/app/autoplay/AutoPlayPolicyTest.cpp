#include "app/autoplay/AutoPlayPolicy.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>
#include <array>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

namespace hamfall {
namespace {

using engine::Vector3;

// The gun turns to the pull's angle (mode 0) and shoots against its axis; in mode 1 it turns away
// from the finger. Either way the arrow must leave towards the target.
TEST(AutoPlayerAim, ThePullSendsTheArrowTowardsTheTarget) {
    const Vector3 gun{1850, 150, 0};
    struct Case {
        Vector3 target;
        bool anywhere;
    };
    for (const Case& c : {Case{{1000, 1000, 0}, false}, Case{{1850, 1300, 0}, false}, Case{{300, 400, 0}, true},
                          Case{{1200, 900, 0}, true}}) {
        const Vector3 p = AutoPlayPolicy::PullPoint(gun, c.target, c.anywhere, 300);
        // The gun's axis as the game turns it: mode 0 the pull vector, mode 1 gun minus finger.
        const Vector3 axis = c.anywhere ? Vector3{gun.x - p.x, gun.y - p.y, 0} : Vector3{p.x - gun.x, p.y - gun.y, 0};
        const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y);
        EXPECT_NEAR(length, 300, 0.01f);
        // The arrow flies against the axis.
        const Vector3 flight{-axis.x / length, -axis.y / length, 0};
        const Vector3 want{c.target.x - gun.x, c.target.y - gun.y, 0};
        const float wantLength = std::sqrt(want.x * want.x + want.y * want.y);
        EXPECT_NEAR(flight.x, want.x / wantLength, 1e-4f);
        EXPECT_NEAR(flight.y, want.y / wantLength, 1e-4f);
    }
    EXPECT_EQ(AutoPlayPolicy::PullPoint(gun, gun, false, 300), gun) << "no direction, no pull";
}

// The aim point is where the target will be when an arrow from the gun gets there.
TEST(AutoPlayerAim, LeadMeetsAMovingTarget) {
    const Vector3 from{1850, 150, 0};
    const Vector3 at{1000, 600, 0};
    const Vector3 velocity{0, 200, 0};
    const float speed = 2000;
    const Vector3 aim = AutoPlayPolicy::Lead(from, at, velocity, speed);
    const float flight = std::sqrt((aim.x - from.x) * (aim.x - from.x) + (aim.y - from.y) * (aim.y - from.y)) / speed;
    EXPECT_NEAR(aim.y, at.y + velocity.y * flight, 1.0f);
    EXPECT_GT(aim.y, at.y);
    EXPECT_EQ(AutoPlayPolicy::Lead(from, at, {}, speed), at) << "a still target is aimed at directly";
    EXPECT_EQ(AutoPlayPolicy::Lead(from, at, velocity, 0), at);
}

// The right arrow for the target, and what is there when the right one has run out.
TEST(AutoPlayerAim, TheArrowKindSuitsTheTarget) {
    using Aimed = AutoPlayPolicy::Aimed;
    struct Case {
        std::array<int, 5> ammo;
        int current, hp, neighbours;
        Aimed what;
        int want;
    };
    const std::array<int, 5> all{10, 5, 5, 5, 5};
    for (const Case& c : {Case{all, 0, 1, 0, Aimed::BALLOON, 0},                 // a lone small balloon: plain
                          Case{all, 0, 3, 0, Aimed::BALLOON, 4},                 // a tough one: heavy
                          Case{{10, 5, 5, 5, 0}, 0, 3, 0, Aimed::BALLOON, 3},    // … or metal without heavy
                          Case{{10, 5, 5, 0, 0}, 0, 2, 0, Aimed::BALLOON, 2},    // … or a burn without either
                          Case{all, 0, 2, 0, Aimed::BALLOON, 3},                 // two hit points: metal first
                          Case{{10, 5, 5, 0, 0}, 0, 1, 3, Aimed::BALLOON, 1},    // a crowd: the fan
                          Case{{10, 0, 5, 0, 0}, 0, 1, 3, Aimed::BALLOON, 2},    // … or fire
                          Case{all, 0, 6, 0, Aimed::BOSS, 2},                    // a boss balloon burns down
                          Case{{10, 5, 0, 5, 5}, 0, 6, 0, Aimed::BOSS, 4},       // … or takes heavy hits
                          Case{all, 0, 5, 0, Aimed::SHIELD, 4},                  // a board: the strongest
                          Case{{10, 5, 5, 0, 0}, 0, 5, 0, Aimed::SHIELD, 0},     // … never fire
                          Case{all, 0, 1, 0, Aimed::PIG, 2},                     // a pig: fire makes ham
                          Case{{0, -1, -1, -1, 4}, 0, 1, 0, Aimed::BALLOON, 4},  // only heavy left
                          Case{{0, 0, 0, 0, 0}, 2, 1, 0, Aimed::BALLOON, 2}}) {  // nothing at all: stay
        EXPECT_EQ(AutoPlayPolicy::KindFor(c.ammo, c.current, c.hp, c.neighbours, c.what), c.want)
            << c.hp << " hp, " << c.neighbours << " near, aimed " << static_cast<int>(c.what);
    }
}

// The arrow counts laid between two unreadable pages: a read before or after them crashes in
// any build, not only under a sanitizer.
class FencedAmmo {
public:
    FencedAmmo() {
        page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        memory = static_cast<char*>(::mmap(nullptr, 3 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (memory != MAP_FAILED) ::mprotect(memory + page, page, PROT_READ | PROT_WRITE);
    }
    ~FencedAmmo() {
        if (memory != MAP_FAILED) ::munmap(memory, 3 * page);
    }
    bool Ready() const { return memory != MAP_FAILED; }
    // Against the page before (`atStart`) or the page after.
    const std::array<int, 5>& Place(const std::array<int, 5>& ammo, bool atStart) {
        char* at = memory + page + (atStart ? 0 : page - sizeof(ammo));
        return *new (at) std::array<int, 5>(ammo);
    }

private:
    std::size_t page = 0;
    char* memory = nullptr;
};

// Late in a campaign no wished kind may have arrows while nothing is loaded (-1): the choice
// then looks only at the five kinds there are.
TEST(AutoPlayerAim, NoWishedKindWithArrowsReadsOnlyRealKinds) {
    using Aimed = AutoPlayPolicy::Aimed;
    FencedAmmo fence;
    ASSERT_TRUE(fence.Ready());
    struct Case {
        std::array<int, 5> ammo;
        int current;
        Aimed what;
        int want;
    };
    for (const Case& c : {Case{{0, 0, 0, 0, 0}, -1, Aimed::BALLOON, -1},     // nothing anywhere
                          Case{{0, 0, 0, 0, 0}, -1, Aimed::PIG, -1},         // no fire for the pig
                          Case{{0, -1, -1, -1, -1}, 5, Aimed::FLY, 5},       // a kind that is none
                          Case{{0, 3, -1, -1, 0}, -1, Aimed::SHIELD, 1}}) {  // only the fan is left
        for (bool atStart : {true, false}) {
            const std::array<int, 5>& ammo = fence.Place(c.ammo, atStart);
            EXPECT_EQ(AutoPlayPolicy::KindFor(ammo, c.current, 3, 0, c.what), c.want)
                << "current " << c.current << ", aimed " << static_cast<int>(c.what);
        }
    }
}

// The gun turns from straight left to 75 degrees up and 5 down; nothing behind or above it.
TEST(AutoPlayerAim, OnlyWhatTheGunCanTurnToIsInReach) {
    const Vector3 gun{1840, 184, 0};
    struct Case {
        Vector3 target;
        bool reach;
    };
    for (const Case& c : {Case{{300, 184, 0}, true}, Case{{1000, 1100, 0}, true}, Case{{1700, 1100, 0}, false},
                          Case{{1840, 1100, 0}, false}, Case{{2000, 400, 0}, false}, Case{{300, 100, 0}, true},
                          Case{{300, 20, 0}, false}}) {
        EXPECT_EQ(AutoPlayPolicy::InGunArc(gun, c.target), c.reach) << c.target.x << ", " << c.target.y;
    }
}

// Which balloon goes first: the least time to spare once its formation's shots are fired, the
// boss ahead; lost causes, spoken-for balloons and empty ones wait.
class AutoPlayerTargets : public ::testing::Test {
protected:
    using Kind = AutoPlayPolicy::Sighting::Kind;
    static AutoPlayPolicy::Sighting Seen(Kind kind, float deadline, int hp = 1, int formationHP = 1, float y = 500) {
        AutoPlayPolicy::Sighting s;
        s.kind = kind;
        s.deadline = deadline;
        s.hp = hp;
        s.formationHP = formationHP;
        s.position = {800, y, 0};
        return s;
    }
    static int Pick(const std::vector<AutoPlayPolicy::Sighting>& seen, int arrowsLeft = 40) {
        return AutoPlayPolicy::ChooseTarget(seen, 0.6f, 1, arrowsLeft, 20);
    }
};

TEST_F(AutoPlayerTargets, TheLeastTimeToSpareGoesFirst) {
    // A formation of six hit points with 5 s left has 1.4 s to spare; one of two with 3 s, 1.8 s.
    EXPECT_EQ(Pick({Seen(Kind::TREASURE, 3, 1, 2), Seen(Kind::TREASURE, 5, 1, 6)}), 1);
    // The boss goes ahead of a treasure with a little less to spare …
    EXPECT_EQ(Pick({Seen(Kind::TREASURE, 2, 1, 1), Seen(Kind::BOSS, 8, 6, 10)}), 1);
    // … but not of one about to be lost while the boss has time.
    EXPECT_EQ(Pick({Seen(Kind::TREASURE, 0.8f, 1, 1), Seen(Kind::BOSS, 20, 6, 10)}), 0);
    // Within a formation: the balloon that bursts soonest.
    EXPECT_EQ(Pick({Seen(Kind::TREASURE, 3, 2, 3), Seen(Kind::TREASURE, 3, 1, 3)}), 1);
}

TEST_F(AutoPlayerTargets, LostCausesSpokenForAndEmptyBalloonsWait) {
    // Ten hit points in one second cannot come down: the one that can is saved instead.
    EXPECT_EQ(Pick({Seen(Kind::TREASURE, 1, 1, 10), Seen(Kind::TREASURE, 6, 1, 3)}), 1);
    EXPECT_EQ(Pick({Seen(Kind::TREASURE, 1, 1, 10)}), 0) << "still worth a shot when nothing else is left";
    EXPECT_EQ(Pick({Seen(Kind::TREASURE, 1, 0, 0)}), -1) << "already spoken for";
    // A balloon carrying nothing: only with arrows to spare, and after all else.
    EXPECT_EQ(Pick({Seen(Kind::EMPTY, 0.5f)}, 40), 0);
    EXPECT_EQ(Pick({Seen(Kind::EMPTY, 0.5f)}, 15), -1);
    EXPECT_EQ(Pick({Seen(Kind::EMPTY, 0.5f), Seen(Kind::TREASURE, 9, 1, 4)}), 1);
    // A pickup waits for a treasure that presses, unless arrows run low.
    EXPECT_EQ(Pick({Seen(Kind::PICKUP, 2), Seen(Kind::TREASURE, 3, 1, 2)}, 40), 1);
    EXPECT_EQ(Pick({Seen(Kind::PICKUP, 2), Seen(Kind::TREASURE, 3, 1, 2)}, 5), 0);
}

// An arrow meets what is on its line first, counting where each body will be when it passes.
TEST(AutoPlayerAim, WhatIsInTheWayIsFound) {
    const Vector3 gun{1800, 200, 0};
    const Vector3 target{800, 200, 0};
    using Body = AutoPlayPolicy::Body;
    const std::vector<Body> bodies{
        Body{nullptr, {1300, 230, 0}, {}, 50, 2},          // on the line, half way: in the way
        Body{nullptr, {1100, 320, 0}, {}, 50, 1},          // well above the line
        Body{nullptr, {600, 200, 0}, {}, 50, 1},           // behind the target
        Body{nullptr, {1500, 80, 0}, {0, 400, 0}, 50, 1},  // climbing: on the line when the arrow passes
    };
    const Body* first = AutoPlayPolicy::FirstInTheWay(gun, target, 2600, nullptr, bodies);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, &bodies[3]) << "the climbing one is met first, nearer the gun";
    const std::vector<Body> clear{bodies[1], bodies[2]};
    EXPECT_EQ(AutoPlayPolicy::FirstInTheWay(gun, target, 2600, nullptr, clear), nullptr);
}

// In the shop: the kind most short of what a day wants, the best pack of it that the coins
// allow; nothing for kinds not met yet, kinds already stocked, or packs too dear.
TEST(AutoPlayerShop, ThePackBoughtIsOfTheKindMostShort) {
    using Pack = AutoPlayPolicy::Pack;
    const std::array<int, 5> wants{60, 15, 12, 12, 10};
    const std::vector<Pack> packs{{0, 25, 250}, {0, 60, 500}, {1, 10, 400}, {2, 5, 300}, {4, 5, 600}};
    struct Case {
        std::array<int, 5> ammo;
        int spendable, want;
    };
    for (const Case& c : {Case{{50, 2, 11, -1, -1}, 5000, 2},    // multi is the most short
                          Case{{10, 14, 11, -1, -1}, 5000, 1},   // normal: the pack with the most for the coins
                          Case{{10, 14, 11, -1, -1}, 300, 0},    // … or the one the coins allow
                          Case{{60, 15, 12, 12, -1}, 5000, -1},  // all stocked; heavy not met yet
                          Case{{60, 15, 12, 0, 0}, 5000, 4},     // heavy is had (0), metal has no pack
                          Case{{0, 0, 0, 0, 0}, 200, -1}}) {     // nothing affordable
        EXPECT_EQ(AutoPlayPolicy::ChoosePack(packs, c.ammo, wants, c.spendable), c.want) << c.spendable;
    }
}

// A shop visit of a good player: a treasure back once three are gone, then the arrows a day
// wants, then the upgrade of the kind it fires most (saved up for), then flies with what the
// saving leaves; never below the reserve.
class AutoPlayerShopping : public ::testing::Test {
protected:
    using Offer = AutoPlayPolicy::Offer;
    using What = Offer::What;
    static AutoPlayPolicy::ShopView Shop(int coins, std::array<int, 5> ammo, std::array<int, 5> fired,
                                         std::array<int, 5> upgraded = {}, int stolen = 0, int flies = 0) {
        AutoPlayPolicy::ShopView v;
        v.offers = {{What::PACK, 0, 25, 500},     {What::PACK, 1, 15, 900},     {What::UPGRADE, 0, 0, 10000},
                    {What::UPGRADE, 1, 0, 30000}, {What::UPGRADE, 2, 0, 60000}, {What::LIFE, 0, 1, 10000},
                    {What::FLIES, 0, 10, 2000}};
        v.coins = coins;
        v.ammo = ammo;
        v.fired = fired;
        v.upgraded = upgraded;
        v.stolen = stolen;
        v.flies = flies;
        return v;
    }
    static int Buy(const AutoPlayPolicy::ShopView& v) {
        return AutoPlayPolicy::ChoosePurchase(v, {60, 15, 12, 12, 10}, 1000, 30, 3);
    }
    // Offer indices in Shop().
    static constexpr int kNormalPack = 0, kMultiPack = 1, kUpNormal = 2, kUpMulti = 3, kUpFire = 4, kLife = 5,
                         kFlies = 6;
};

TEST_F(AutoPlayerShopping, TheGoodShopperBuysInASensibleOrder) {
    const std::array<int, 5> stocked{60, 15, -1, -1, -1};
    const std::array<int, 5> normalMost{400, 50, 0, 0, 0};
    struct Case {
        const char* what;
        AutoPlayPolicy::ShopView shop;
        int want;
    };
    for (const Case& c : {
             Case{"three treasures gone: one back first", Shop(20000, {10, 2, -1, -1, -1}, normalMost, {}, 3), kLife},
             Case{"two gone: the arrows first", Shop(20000, {10, 15, -1, -1, -1}, normalMost, {}, 2), kNormalPack},
             Case{"stocked: the most fired kind's upgrade", Shop(11000, stocked, normalMost), kUpNormal},
             Case{"it is saved up for, flies wait", Shop(5000, stocked, normalMost), -1},
             Case{"nothing to save for: flies", Shop(5000, stocked, {20, 5, 0, 0, 0}), kFlies},
             Case{"no flies beyond ten", Shop(5000, stocked, {20, 5, 0, 0, 0}, {}, 0, 10), -1},
             Case{"the upgraded kind gives way to the next", Shop(40000, stocked, normalMost, {1, 0, 0, 0, 0}),
                  kUpMulti},
             Case{"a kind not met is not upgraded", Shop(90000, stocked, {10, 50, 500, 0, 0}, {1, 0, 0, 0, 0}),
                  kUpMulti},
             Case{"fire fired most", Shop(90000, {60, 15, 12, -1, -1}, {100, 50, 300, 0, 0}), kUpFire},
             Case{"the reserve is kept", Shop(1400, {10, 15, -1, -1, -1}, normalMost), -1},
         }) {
        EXPECT_EQ(Buy(c.shop), c.want) << c.what;
    }
}

// A careless player picks among everything its whole wallet pays for.
TEST_F(AutoPlayerShopping, WhatCatchesTheEyeIsAffordable) {
    const auto shop = Shop(2500, {10, 15, -1, -1, -1}, {});
    // Affordable: the two packs and the flies, spread over the pick.
    EXPECT_EQ(AutoPlayPolicy::EyeCatcher(shop, 0.0f), kNormalPack);
    EXPECT_EQ(AutoPlayPolicy::EyeCatcher(shop, 0.5f), kMultiPack);
    EXPECT_EQ(AutoPlayPolicy::EyeCatcher(shop, 1.0f), kFlies);
    EXPECT_EQ(AutoPlayPolicy::EyeCatcher(Shop(400, {10, 15, -1, -1, -1}, {}), 0.5f), -1) << "nothing affordable";
}

// The second tap of an upgraded arrow goes off at its best moment among balloons, or before
// the arrow is gone, and never far from everything.
TEST(AutoPlayerSecondTap, GoesOffWhereItIsWorthIt) {
    using Body = AutoPlayPolicy::Body;
    const auto crowd = [](std::vector<Vector3> at, int hp) {
        std::vector<Body> out;
        for (const Vector3& p : at) out.push_back({nullptr, p, {}, 60, hp, AutoPlayPolicy::Aimed::BALLOON});
        return out;
    };
    // Three balloons one above the other at `x`, about the arrow's height.
    const auto column = [&](float x, int hp) { return crowd({{x, 600, 0}, {x, 700, 0}, {x, 500, 0}}, hp); };
    constexpr int kFire = 2, kMetal = 3, kHeavy = 4, kNormal = 0;
    const Vector3 left{-2400, 0, 0};
    struct Case {
        const char* what;
        int kind;
        Vector3 arrow;
        std::vector<Body> balloons;
        bool tap;
    };
    const std::vector<Case> cases{
        {"bomb in the crowd, past its best next", kFire, {1000, 600, 0}, column(880, 4), true},
        {"bomb still closing in on the crowd", kFire, {1000, 600, 0}, column(600, 4), false},
        {"bomb far from everything", kFire, {1600, 600, 0}, crowd({{200, 1000, 0}, {300, 1000, 0}}, 4), false},
        {"bomb leaving with a balloon in reach", kFire, {60, 600, 0}, crowd({{-20, 650, 0}}, 1), true},
        {"bomb leaving with nothing in reach", kFire, {60, 600, 0}, crowd({{1500, 650, 0}}, 1), false},
        {"shurikens among three",
         kMetal,
         {1000, 600, 0},
         crowd({{880, 600, 0}, {900, 800, 0}, {700, 500, 0}}, 1),
         true},
        {"shurikens for one", kMetal, {1000, 600, 0}, crowd({{880, 600, 0}}, 1), false},
        {"load over two balloons", kHeavy, {1000, 900, 0}, crowd({{880, 500, 0}, {870, 300, 0}}, 1), true},
        {"load with the balloons above", kHeavy, {1000, 900, 0}, crowd({{880, 1000, 0}, {870, 1100, 0}}, 1), false},
        {"a plain arrow has no second tap", kNormal, {1000, 600, 0}, column(880, 4), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoPlayPolicy::SecondTapNow(c.kind, c.arrow, left, c.balloons, 0.05f, 0.08f, 1172), c.tap) << c.what;
    EXPECT_EQ(AutoPlayPolicy::SecondTapWorth(kFire, {0, 0, 0}, crowd({{0, 0, 0}, {150, 0, 0}, {500, 0, 0}}, 9)), 4 + 3)
        << "the blast's damage by distance, nothing beyond its reach";
}

// The dragon is woken with a full meter for a full sky, a boss or a treasure about to go.
TEST(AutoPlayerSecondTap, TheDragonSweepsWhenItIsWorthIt) {
    struct Case {
        int flies, balloons;
        bool boss, danger, sweep;
    };
    for (const Case& c :
         {Case{9, 20, true, true, false}, Case{10, 8, false, false, true}, Case{10, 7, false, false, false},
          Case{10, 2, true, false, true}, Case{12, 0, false, true, true}})
        EXPECT_EQ(AutoPlayPolicy::SweepWorth(c.flies, c.balloons, c.boss, c.danger), c.sweep)
            << c.flies << " flies, " << c.balloons << " balloons";
}

}  // namespace
}  // namespace hamfall
