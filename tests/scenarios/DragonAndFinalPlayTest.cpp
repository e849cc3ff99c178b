// The dragon, the special arrows and the final battle played through the real binary: a fly shot
// from the gun feeds the dragon, ten flies buy its sweep, a bomb and a shuriken burst set off by a
// second tap, and the autoplayer's final battle to the end it comes to.
//
// Shots are aimed from a first launch that only watches: the game runs the same on the same
// input, so the target stands where that launch saw it.
#include "game/PrefKeys.h"

#include "support/PlayedLaunch.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using hamfall::PrefKeys;
using nlohmann::json;

class DragonAndFinalPlayTest : public hamfall::testing::PlayedLaunch {
protected:
    struct Point {
        float x = 0, y = 0;
    };

    // A save at `lastDay` past the intro, both practices, the day-2 shop and every help panel.
    void PrepareAt(int lastDay, std::vector<std::pair<std::string, int>> keys) const {
        keys.emplace_back(PrefKeys::lastDay.name, lastDay);
        PrepareSeasoned(keys);
    }
    // Enough for every day launch here, so a moment that never comes ends the launch.
    static constexpr const char* kFrames = "--frames 4000";
    // From the menu into the saved day, past the shop it opens with.
    static constexpr const char* kIntoTheDay = R"({"when": "MenuScript", "after": 2, "tap": "ButtonPlay"}
{"after": 1.5, "tap": "MenuButtonContinue"}
{"when": "ArrowShopPanel", "after": 1.5, "tap": "ButtonBack"}
)";

    static Point At(const json& o) { return {o["position"][0].get<float>(), o["position"][1].get<float>()}; }
    static int Count(const json& dump, const std::string& name) {
        int n = 0;
        for (const json& o : dump["objects"]) n += o.value("name", "") == name;
        return n;
    }
    static json Dragon(const json& dump) { return ComponentOf(dump, "Cheerleader", "Fluffy"); }
    static std::string MeterText(const json& dump) {
        return ComponentOf(dump, "FlyOMeterLabel", "TextLabel")["text"].get<std::string>();
    }
    // Launch speed of an arrow template, as the gun fires it.
    static float SpeedOf(const std::string& arrow) {
        std::ifstream file(std::string(HAMFALL_SOURCE_DIR) + "/content/arrows.json");
        const json content = json::parse(file, nullptr, false);
        if (content.is_object() && content["arrows"].contains(arrow)) return content["arrows"][arrow]["ArrowSpeed"];
        ADD_FAILURE() << "no arrow " << arrow;
        return 1;
    }

    // Finger lines that pull the gun (from `probe`'s dump of it at rest) so the arrow, released
    // `release` seconds after the `when` object appeared, meets `target(t)` (t: seconds after
    // it appeared); the arrow's travel time comes back in `travel`.
    static std::string Shot(const json& probe, const std::string& when, float release, float speed,
                            const std::function<Point(float)>& target, float& travel) {
        const Point gun = At(*Object(probe, "Gun")), from = At(*Object(probe, "GunHandle"));
        Point p;
        travel = 0;
        for (int i = 0; i < 4; ++i) {
            p = target(release + travel);
            travel = std::hypot(p.x - from.x, p.y - from.y) / speed;
        }
        // The gun turns towards the pull, fully from 250 on, and fires the other way.
        const float angle = std::atan2(from.y - p.y, from.x - p.x);
        const Point down{gun.x - 90, gun.y + 20};
        const Point to{down.x + 260 * std::cos(angle), down.y + 260 * std::sin(angle)};
        const auto finger = [](const char* phase, Point at) {
            return std::string(R"("finger": 0, "phase": ")") + phase + R"(", "x": )" + std::to_string(at.x) +
                   R"(, "y": )" + std::to_string(at.y) + "}\n";
        };
        return R"({"when": ")" + when + R"(", "after": )" + std::to_string(release - 0.1f) + ", " +
               finger("down", down) + R"({"after": 0.05, )" + finger("move", to) + R"({"after": 0.05, )" +
               finger("up", to);
    }
    // A tap of a second finger on the empty sky, `after` seconds after the previous line.
    static std::string SecondTap(float after) {
        return R"({"after": )" + std::to_string(after) + R"(, "finger": 1, "phase": "down", "x": 1000, "y": 1150}
{"after": 0.02, "finger": 1, "phase": "up", "x": 1000, "y": 1150}
)";
    }
    // A target's positions in dumps taken every `step` seconds from `first` seconds after the
    // watched object appeared: its position at any moment in between.
    struct Track {
        std::vector<Point> at;
        float first = 0, step = 0.1f;
        Point operator()(float t) const {
            const float i = (t - first) / step;
            const std::size_t k = std::min(static_cast<std::size_t>(std::max(i, 0.0f)), at.size() - 2);
            const float f = i - static_cast<float>(k);
            return {at[k].x + (at[k + 1].x - at[k].x) * f, at[k].y + (at[k + 1].y - at[k].y) * f};
        }
    };
    // Dumps "<prefix><i>.json" every `step` seconds from `first` seconds after `when` appeared.
    static std::string Watch(const std::string& when, float first, const std::string& prefix, int dumps, float step) {
        std::string lines = R"({"when": ")" + when + R"(", "after": )" + std::to_string(first) + R"(, "dump": "@)" +
                            prefix + "0.json\"}\n";
        for (int i = 1; i < dumps; ++i)
            lines +=
                R"({"after": )" + std::to_string(step) + R"(, "dump": "@)" + prefix + std::to_string(i) + ".json\"}\n";
        return lines;
    }
};

// Day 4: the dragon sits by the gun with its meter; nine flies do not fire it; a fly shot from
// the gun is eaten and loads it; the next launch's touch spends ten flies on an eleven-ball sweep.
TEST_F(DragonAndFinalPlayTest, AFlyShotFromTheGunFeedsTheDragonAndTenFliesBuyItsSweep) {
    PrepareAt(3, {{PrefKeys::flies.name, 9}});
    const std::string touchAtNine = std::string(kIntoTheDay) + R"({"after": 2, "tap": "Cheerleader"}
{"after": 1.5, "dump": "@nine.json"}
)";
    // The day's first fly, watched from 3 to 6 seconds after it came.
    constexpr float kFirst = 3, kStep = 0.1f;
    constexpr int kDumps = 31;
    ASSERT_EQ(Run("probe",
                  Script(touchAtNine + Watch("Fly(Clone)", kFirst, "fly", kDumps, kStep) +
                         R"({"after": 0.1, "quit": true}
)"),
                  kFrames)
                  .exitCode,
              0);

    const json nine = Read(File("nine.json"));
    ASSERT_TRUE(nine.is_object());
    ASSERT_NE(Object(nine, "Cheerleader"), nullptr);
    EXPECT_TRUE((*Object(nine, "Cheerleader"))["active"].get<bool>());
    EXPECT_EQ(MeterText(nine), "9");
    EXPECT_FLOAT_EQ(ComponentOf(nine, "FlyOMeterBar", "ClippedSprite")["clipTopRight"][1].get<float>(), 0.9f);
    EXPECT_EQ(Dragon(nine)["flies"], 9);
    EXPECT_FALSE(Dragon(nine)["isLoaded"].get<bool>());
    EXPECT_FALSE(Dragon(nine)["fireProcessStarted"].get<bool>()) << "nine flies fired the dragon";
    EXPECT_EQ(Count(nine, "Fireball(Clone)"), 0);

    Track fly;
    fly.first = kFirst;
    fly.step = kStep;
    for (int i = 0; i < kDumps; ++i) {
        const json d = Read(File("fly" + std::to_string(i) + ".json"));
        ASSERT_NE(Object(d, "Fly(Clone)"), nullptr) << "the first fly left before " << kFirst + kStep * i << " s";
        fly.at.push_back(At(*Object(d, "Fly(Clone)")));
    }
    // A unit may cross the arrow's path: the player tries again, a moment later.
    const float speed = SpeedOf("normal");
    json eaten;
    std::string hit;
    for (const float release : {3.6f, 4.5f, 5.2f}) {
        float travel = 0;
        const std::string shot = Shot(nine, "Fly(Clone)", release, speed, fly, travel);
        std::filesystem::remove_all(dir / "data");
        PrepareAt(3, {{PrefKeys::flies.name, 9}});
        ASSERT_EQ(Run("shot", Script(touchAtNine + shot + R"({"after": 1.5, "dump": "@eaten.json"}
{"after": 0.1, "quit": true}
)"),
                      kFrames)
                      .exitCode,
                  0);
        eaten = Read(File("eaten.json"));
        if (eaten.is_object() && Game(eaten)["flies"] == 10) {
            hit = shot;
            break;
        }
    }
    ASSERT_TRUE(eaten.is_object());
    ASSERT_EQ(Game(eaten)["flies"], 10) << "no aimed shot hit the fly";
    EXPECT_EQ(Count(eaten, "Fly(Clone)"), 0) << "the hit fly was not eaten";
    EXPECT_EQ(Dragon(eaten)["flies"], 10);
    EXPECT_TRUE(Dragon(eaten)["isLoaded"].get<bool>());
    EXPECT_TRUE(Dragon(eaten)["isPulsating"].get<bool>());
    EXPECT_EQ(MeterText(eaten), "10");
    EXPECT_EQ(Stored(PrefKeys::flies.name), 10);

    // The same day again, the loaded dragon touched once the fly is eaten: ten flies go, and
    // the whole sweep of eleven is in flight.
    std::filesystem::remove_all(dir / "data");
    PrepareAt(3, {{PrefKeys::flies.name, 9}});
    ASSERT_EQ(Run("sweep", Script(touchAtNine + hit + R"({"after": 1.5, "tap": "Cheerleader"}
{"after": 1.8, "dump": "@sweep.json"}
{"after": 0.1, "quit": true}
)"),
                  kFrames)
                  .exitCode,
              0);
    const json sweep = Read(File("sweep.json"));
    ASSERT_TRUE(sweep.is_object());
    EXPECT_EQ(Count(sweep, "Fireball(Clone)"), 11);
    EXPECT_EQ(Dragon(sweep)["fireballsFired"], 11);
    EXPECT_FALSE(Dragon(sweep)["isLoaded"].get<bool>());
    EXPECT_EQ(Game(sweep)["flies"], 0);
    EXPECT_EQ(MeterText(sweep), "0");
    EXPECT_EQ(Stored(PrefKeys::flies.name), 0);
}

// The upgraded fire arrow flown over the day's first pair of balloons and set off by a second
// tap bursts both; the upgraded metal arrow tapped there bursts into twelve shurikens.
TEST_F(DragonAndFinalPlayTest, ASecondTapSetsOffTheBombAndTheShurikenBurst) {
    const std::vector<std::pair<std::string, int>> arrows = {{PrefKeys::arrowAmount[2].name, 5},
                                                             {PrefKeys::arrowStatus[2].name, 1},
                                                             {PrefKeys::arrowAmount[3].name, 5},
                                                             {PrefKeys::arrowStatus[3].name, 1}};
    PrepareAt(3, arrows);
    // The first formation, watched from 2 to 3 seconds after its first balloon came.
    constexpr float kFirst = 2, kStep = 0.1f;
    constexpr int kDumps = 11;
    ASSERT_EQ(Run("probe",
                  Script(std::string(kIntoTheDay) + R"({"after": 2, "dump": "@rest.json"}
)" + Watch("BalloonLeft", kFirst, "pair", kDumps, kStep) +
                         R"({"after": 0.1, "quit": true}
)"),
                  kFrames)
                  .exitCode,
              0);
    const json rest = Read(File("rest.json"));
    ASSERT_TRUE(rest.is_object());
    // Over the middle of the pair, high enough to pass over their tops.
    Track above;
    above.first = kFirst;
    above.step = kStep;
    std::string formation;
    for (int i = 0; i < kDumps; ++i) {
        const json d = Read(File("pair" + std::to_string(i) + ".json"));
        ASSERT_TRUE(d.is_object());
        std::vector<Point> pair;
        for (const json& o : d["objects"]) {
            if (o.value("tag", "") != "balloon" || o["parent"].is_null()) continue;
            if (formation.empty()) formation = o["parent"];
            if (o["parent"] == formation) pair.push_back(At(o));
        }
        ASSERT_EQ(pair.size(), 2u) << "the first formation is no pair of balloons";
        above.at.push_back({(pair[0].x + pair[1].x) / 2, (pair[0].y + pair[1].y) / 2 + 170});
    }

    struct Kind {
        const char* radio;
        const char* arrow;
    };
    for (const Kind kind : {Kind{"RadioFire", "fireUpgraded"}, Kind{"RadioMetal", "metalUpgraded"}}) {
        SCOPED_TRACE(kind.arrow);
        std::filesystem::remove_all(dir / "data");
        PrepareAt(3, arrows);
        float travel = 0;
        const std::string shot = Shot(rest, "BalloonLeft", 2.5f, SpeedOf(kind.arrow), above, travel);
        ASSERT_EQ(Run(kind.arrow,
                      Script(std::string(kIntoTheDay) + R"({"after": 2, "tap": ")" + kind.radio +
                             R"("}
)" + shot + R"({"after": 0.05, "dump": "@flying.json"}
)" + SecondTap(travel - 0.1f) +
                             R"({"after": 0.05, "dump": "@tapped.json"}
{"after": 0.5, "dump": "@after.json"}
{"after": 0.1, "quit": true}
)"),
                      kFrames)
                      .exitCode,
                  0);
        const json flying = Read(File("flying.json")), tapped = Read(File("tapped.json")),
                   after = Read(File("after.json"));
        ASSERT_TRUE(after.is_object());
        const std::string copy = std::string(kind.arrow) + "(Clone)";
        ASSERT_EQ(Count(flying, copy), 1) << "the gun did not fire it";
        EXPECT_EQ(Achievements(flying)["dailyBalloons"], 0) << "the arrow hit before the tap";
        if (std::string(kind.arrow) == "fireUpgraded") {
            // Both balloons of HP 1 burst, the second at a doubled multiplier: 50 + 100.
            EXPECT_EQ(Count(tapped, copy), 0) << "the tap did not set the bomb off";
            EXPECT_LT(tapped["time"].get<float>() - flying["time"].get<float>(),
                      Component(flying, "ArrowWithBomb")["timer"].get<float>() / 2)
                << "the fuse set it off, not the tap";
            EXPECT_EQ(Achievements(after)["dailyBalloons"], 2);
            EXPECT_GE(Game(after)["dailyScore"].get<int>(), 150);
        } else {
            EXPECT_EQ(Count(tapped, "shuriken(Clone)"), 12);
            EXPECT_TRUE(Component(tapped, "ArrowMetalUpgraded")["isTapped"].get<bool>());
            EXPECT_GE(Achievements(after)["dailyBalloons"].get<int>(), 1);
        }
    }
}

// Day 41 played by the autoplayer: the flying machine comes with its balloons, retreats behind
// waves of units, and escapes: a game over that says why, and the save stays on day 40.
TEST_F(DragonAndFinalPlayTest, TheFinalBattleComesWithItsWavesAndTheAutoplayerLosesItToTheEscapingShip) {
    PrepareAt(40, {});
    const std::string start = R"x({"when": "FinalBoss(Clone)", "after": 1, "dump": "@boss.json"}
)x";
    ASSERT_EQ(Run("final", Script(start + R"({"when": "GameOverPanel", "after": 0.5, "dump": "@over.json"}
{"after": 0.1, "quit": true}
)"),
                  "--autoplay --frames 15000")
                  .exitCode,
              0);
    const json boss = Read(File("boss.json"));
    ASSERT_TRUE(boss.is_object()) << "the final boss never came";
    const json* machine = Object(boss, "FinalBoss(Clone)");
    EXPECT_EQ((*machine)["tag"], "finalboss");
    EXPECT_EQ(Component(boss, "FinalBoss")["state"], 0) << "not active";
    int balloons = 0;
    for (const json& o : boss["objects"])
        balloons += o.value("tag", "") == "balloon" && o["parent"] == "FinalBoss(Clone)";
    EXPECT_GE(balloons, 3);
    EXPECT_EQ(Component(boss, "FinalBoss")["balloons"].size(), static_cast<std::size_t>(balloons));

    const std::string log = LogText();
    const std::size_t retreat = log.find("Final boss retreats");
    ASSERT_NE(retreat, std::string::npos) << "the boss never retreated";
    EXPECT_NE(log.find("Essentials calculated for: ", retreat), std::string::npos) << "no wave came";

    // The run is the same on every launch, so its end is too: the autoplayer lets the ship
    // escape and the day is lost.
    const json over = Read(File("over.json"));
    ASSERT_TRUE(over.is_object()) << "no game over";
    EXPECT_EQ(Component(over, "GameOverPanel")["reason"], "Don't let the ship to escape!");
    EXPECT_NE(log.find("Final boss escapes", retreat), std::string::npos);
    EXPECT_EQ(Stored(PrefKeys::lastDay.name), 40) << "a lost battle moved the save on";
}

}  // namespace
