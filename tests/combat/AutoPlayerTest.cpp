#include "combat/AutoPlayer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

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
        const Vector3 p = AutoPlayer::PullPoint(gun, c.target, c.anywhere, 300);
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
    EXPECT_EQ(AutoPlayer::PullPoint(gun, gun, false, 300), gun) << "no direction, no pull";
}

// The aim point is where the target will be when an arrow from the gun gets there.
TEST(AutoPlayerAim, LeadMeetsAMovingTarget) {
    const Vector3 from{1850, 150, 0};
    const Vector3 at{1000, 600, 0};
    const Vector3 velocity{0, 200, 0};
    const float speed = 2000;
    const Vector3 aim = AutoPlayer::Lead(from, at, velocity, speed);
    const float flight = std::sqrt((aim.x - from.x) * (aim.x - from.x) + (aim.y - from.y) * (aim.y - from.y)) / speed;
    EXPECT_NEAR(aim.y, at.y + velocity.y * flight, 1.0f);
    EXPECT_GT(aim.y, at.y);
    EXPECT_EQ(AutoPlayer::Lead(from, at, {}, speed), at) << "a still target is aimed at directly";
    EXPECT_EQ(AutoPlayer::Lead(from, at, velocity, 0), at);
}

// The right arrow for the target, and what is there when the right one has run out.
TEST(AutoPlayerAim, TheArrowKindSuitsTheTarget) {
    struct Case {
        std::array<int, 5> ammo;
        int current, hp, neighbours, want;
    };
    for (const Case& c : {Case{{10, 5, 5, 5, 5}, 0, 1, 0, 0},    // a lone small balloon: plain
                          Case{{10, 5, 5, 5, 5}, 0, 3, 0, 4},    // a tough one: heavy
                          Case{{10, 5, 5, 5, 0}, 0, 3, 0, 3},    // … or metal without heavy
                          Case{{10, 5, 5, 5, 5}, 0, 2, 0, 3},    // two hit points: metal first
                          Case{{10, 5, 5, 0, 0}, 0, 1, 3, 1},    // a crowd: the fan
                          Case{{10, 0, 5, 0, 0}, 0, 1, 3, 2},    // … or fire
                          Case{{0, -1, -1, -1, 4}, 0, 1, 0, 4},  // only heavy left
                          Case{{0, 0, 0, 0, 0}, 2, 1, 0, 2}}) {  // nothing at all: stay
        EXPECT_EQ(AutoPlayer::KindFor(c.ammo, c.current, c.hp, c.neighbours), c.want)
            << c.hp << " hp, " << c.neighbours << " near";
    }
}

}  // namespace
}  // namespace hamfall
