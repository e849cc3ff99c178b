#include "app/autoplay/Newcomer.h"

#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/Carelessness.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Random.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::Vector3;
using Seen = Newcomer::Seen;

Seen Balloon(std::uint64_t id, float y, bool treasure = false, bool boss = false, bool pickup = false) {
    Seen s;
    s.id = id;
    s.position = {1000, y, 0};
    s.treasure = treasure;
    s.boss = boss;
    s.pickup = pickup;
    return s;
}

// What a person looks at first: a boss, then the treasure nearest to getting away, then a
// pickup, then anything; and it stays on the balloon it is lining up unless something plainly
// more pressing shows.
TEST(NewcomerPlayer, ChoosesWhatAPersonWouldLookAtAndKeepsToIt) {
    struct Case {
        std::string what;
        std::vector<Seen> seen;
        std::uint64_t watched;
        int want;
    };
    const std::vector<Case> cases{
        {"nothing up", {}, 0, -1},
        {"the highest treasure", {Balloon(1, 300, true), Balloon(2, 700, true), Balloon(3, 900)}, 0, 1},
        {"a boss before any treasure", {Balloon(1, 900, true), Balloon(2, 200, false, true)}, 0, 1},
        {"a pickup before an empty balloon", {Balloon(1, 900), Balloon(2, 200, false, false, true)}, 0, 1},
        {"the highest of the rest", {Balloon(1, 400), Balloon(2, 800)}, 0, 1},
        {"keeps the treasure it watches", {Balloon(1, 300, true), Balloon(2, 700, true)}, 1, 0},
        {"leaves an empty one for a treasure", {Balloon(1, 300), Balloon(2, 200, true)}, 1, 1},
        {"a watched one that is gone counts for nothing", {Balloon(1, 300), Balloon(2, 500)}, 9, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Newcomer::Choose(c.seen, c.watched), c.want) << c.what;
}

float Degrees(Vector3 from, Vector3 to) { return std::atan2(to.y - from.y, to.x - from.x) * engine::Mathf::Rad2Deg; }

// Its aim strays by a few degrees, more for a far balloon than a near one, never beyond what
// its settings allow; the lead comes only from the motion it watched, some of the way and never
// beyond the whole flight it guesses.
TEST(NewcomerPlayer, AimsOffByAFewDegreesGrowingWithDistanceAndLeadsOnlyByWhatItWatched) {
    engine::Random::InitState(7);
    Carelessness slips;
    const Newcomer n;
    const Vector3 gun{1850, 150, 0};
    struct Case {
        float distance;
        float spread = 0;  // mean absolute error, filled in below
    };
    std::vector<Case> cases{{300}, {1500}};
    for (Case& c : cases) {
        const Vector3 target{gun.x - c.distance * 0.6f, gun.y + c.distance * 0.8f, 0};
        const float most = n.aimErrorDegrees + n.aimErrorPerThousand * c.distance / 1000;
        const float line = Degrees(gun, target);
        float sum = 0, worst = 0;
        constexpr int kDraws = 400;
        for (int i = 0; i < kDraws; ++i) {
            const float off = Degrees(gun, n.AimPoint(gun, target, {}, slips)) - line;
            worst = std::max(worst, std::fabs(off));
            sum += std::fabs(off);
        }
        c.spread = sum / kDraws;
        EXPECT_LE(worst, most + 1e-3f) << c.distance;
        EXPECT_GT(c.spread, 0.5f) << "a person's aim is never exact, at " << c.distance;
    }
    EXPECT_GT(cases[1].spread, cases[0].spread * 1.3f) << "a far balloon is harder to line up";

    // A balloon climbing straight up: the aim goes above it, no further than its whole guessed
    // flight, and not at all without watched motion (the error keeps x and y on a circle).
    const Vector3 target{1000, 800, 0};
    const Vector3 climb{0, 100, 0};
    const float dx = target.x - gun.x, dy = target.y - gun.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float wholeLead = climb.y * distance / n.feltArrowSpeed;
    float highest = 0;
    for (int i = 0; i < 200; ++i) {
        const Vector3 at = n.AimPoint(gun, target, climb, slips);
        const float ax = at.x - gun.x, ay = at.y - gun.y;
        const float reach = std::sqrt(ax * ax + ay * ay);
        // Along the line from the gun the lead can only add what the climb adds.
        EXPECT_LE(reach, std::sqrt(dx * dx + (dy + wholeLead) * (dy + wholeLead)) + 0.5f);
        highest = std::max(highest, reach - distance);
    }
    EXPECT_GT(highest, 0.2f * wholeLead) << "it leads a climbing balloon some of the way";
    for (int i = 0; i < 50; ++i) {
        const Vector3 at = n.AimPoint(gun, target, {}, slips);
        EXPECT_NEAR(std::hypot(at.x - gun.x, at.y - gun.y), distance, 0.5f) << "no motion seen, no lead";
    }
}

// Its hand: reactions, pulls and pauses within a person's ranges, pulls often short of the
// gun's full turn and some full, and the same seed makes the same newcomer.
TEST(NewcomerPlayer, DrawsAPersonsReactionsPullsAndPausesTheSameForTheSameSeed) {
    const Newcomer n;
    const auto draws = [&](std::uint64_t seed) {
        engine::Random::InitState(seed);
        Carelessness slips;
        std::vector<float> out;
        for (int i = 0; i < 200; ++i) {
            out.push_back(n.Reaction(slips));
            out.push_back(n.PullLength(slips));
            out.push_back(n.Pause(slips));
        }
        return out;
    };
    const std::vector<float> a = draws(3);
    EXPECT_EQ(a, draws(3));
    EXPECT_NE(a, draws(4));
    // The gun turns all the way for a pull of this length.
    constexpr float kFullPull = 250;
    int shortPulls = 0;
    for (std::size_t i = 0; i < a.size(); i += 3) {
        EXPECT_GE(a[i], n.reactionMin);
        EXPECT_LE(a[i], n.reactionMax);
        EXPECT_GE(a[i + 1], n.pullMin);
        EXPECT_LE(a[i + 1], n.pullMax);
        EXPECT_GE(a[i + 2], n.pauseMin);
        EXPECT_LE(a[i + 2], n.pauseMax);
        shortPulls += a[i + 1] < kFullPull;
    }
    EXPECT_GT(shortPulls, 0);
    EXPECT_LT(shortPulls, 200) << "some pulls still turn the gun all the way";
}

using NewcomerSetting = testing::WorldTest;

// The player is chosen from the environment as the skill is: "newcomer" plays one (and shops as
// one), anything else is named in the log and leaves the player to its skill.
TEST_F(NewcomerSetting, TheEnvironmentChoosesTheNewcomerAndAnUnknownPlayerIsLogged) {
    struct Case {
        const char* value;  // nullptr: not set
        bool newcomer;
        const char* logged;
    };
    for (const Case& c :
         {Case{nullptr, false, "Autoplay: on, skill 1"}, Case{"newcomer", true, "Autoplay: on, a newcomer"},
          Case{"expert", false, "Autoplay: HAMFALL_AUTOPLAY_PLAYER is not newcomer: expert; it plays by its skill"}}) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        engine::World::Reset();
        if (c.value)
            setenv("HAMFALL_AUTOPLAY_PLAYER", c.value, 1);
        else
            unsetenv("HAMFALL_AUTOPLAY_PLAYER");
        engine::LogCapture log;
        const AutoPlayer* player = AutoPlayer::Enable();
        unsetenv("HAMFALL_AUTOPLAY_PLAYER");
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->playsNewcomer, c.newcomer);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(player->timesSecondTaps, !c.newcomer) << "a newcomer does not time second taps";
        EXPECT_EQ(player->menus.buyBackFrom, c.newcomer ? 1 : 3) << "a newcomer buys back the first one gone";
    }
}

}  // namespace
}  // namespace hamfall
