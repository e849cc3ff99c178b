/*
 * Checks how particle settings are read from JSON and how the colour gradient they use is
 * evaluated. FromJson writes into an existing ParticleSettings, so members the JSON leaves out
 * keep their values, and unknown names end up in an optional list of warnings. A wrong value makes
 * it return false with a message and leaves the settings as they were. The error cases run as one
 * parameterised test over a table of JSON texts and exact messages.
 */
#include "engine/ParticleSettings.h"

#include "engine/Gradient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

TEST(ParticleSettingsTest, ReadsEveryFormOfSetting) {
    // Mixes the accepted forms on purpose: ranges as one number or a [min, max] pair, colours as
    // six or eight hex digits or as four numbers.
    const json j = json::parse(R"({
        "duration": 2, "looping": true, "startDelay": 0.5, "rateOverTime": 12, "bursts": [[0.5, 7], [0, 3]],
        "maxParticles": 64, "shape": "cone", "radius": 4, "coneAngle": 45, "coneSpread": 20,
        "lifetime": [0.5, 1.5], "startSpeed": 300, "startSize": [10, 20], "startRotation": [0, 360],
        "angularVelocity": [-90, 90], "startColors": ["#ff8000", "#00ff0080", [0, 0, 1, 0.5]],
        "sizeOverLife": [[0, 0], [1, 2]], "colorOverLife": [[0, "#ffffffff"], [1, "#ffffff00"]],
        "gravity": 980, "drag": 1.5, "alignToVelocity": true, "speedStretch": 0.1,
        "collection": "particles", "sprite": "spark", "space": "local", "useUnscaledTime": true, "playOnAwake": false
    })");
    ParticleSettings s;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ParticleSettings::FromJson(j, s, error, &warnings)) << error;
    EXPECT_TRUE(warnings.empty());
    EXPECT_FLOAT_EQ(s.duration, 2);
    EXPECT_TRUE(s.looping);
    ASSERT_EQ(s.bursts.size(), 2u);
    // The burst at 0.5 is written before the one at 0, and the list keeps that written order.
    EXPECT_EQ(s.bursts[0].count, 7);
    EXPECT_EQ(s.shape, ParticleShape::Cone);
    EXPECT_FLOAT_EQ(s.lifetime.min, 0.5f);
    EXPECT_FLOAT_EQ(s.lifetime.max, 1.5f);
    // A single number fills both ends of the range.
    EXPECT_FLOAT_EQ(s.startSpeed.min, 300);
    EXPECT_FLOAT_EQ(s.startSpeed.max, 300);
    ASSERT_EQ(s.startColors.size(), 3u);
    // Hex 80 is 128, so the channel is 128 / 255, slightly over one half.
    EXPECT_NEAR(s.startColors[0].g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(s.startColors[1].a, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(s.startColors[2].a, 0.5f);
    EXPECT_NEAR(s.sizeOverLife.Evaluate(0.5f), 1, 1e-5f) << "keys without slopes join in a straight line";
    // Alpha runs from ff at 0 to 00 at 1, so it is one half midway.
    EXPECT_NEAR(s.colorOverLife.Evaluate(0.5f).a, 0.5f, 1e-5f);
    EXPECT_EQ(s.space, ParticleSpace::Local);
    EXPECT_TRUE(s.useUnscaledTime);
    EXPECT_FALSE(s.playOnAwake);
    EXPECT_EQ(s.sprite, "spark");
}

TEST(ParticleSettingsTest, KeepsWhatTheJsonDoesNotName) {
    ParticleSettings s;
    s.collection = "particles";
    s.gravity = 5;
    std::string error;
    ASSERT_TRUE(ParticleSettings::FromJson(json::parse(R"({"sprite": "star"})"), s, error));
    EXPECT_EQ(s.collection, "particles");
    EXPECT_FLOAT_EQ(s.gravity, 5);
}

TEST(ParticleSettingsTest, ListsUnknownMembers) {
    ParticleSettings s;
    std::string error;
    std::vector<std::string> warnings;
    // A misspelt name is no failure: the call succeeds and only the warning tells of it.
    ASSERT_TRUE(ParticleSettings::FromJson(json::parse(R"({"gravitty": 3})"), s, error, &warnings));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "unknown setting \"gravitty\"");
}

// Apart from the one that is not an object, each JSON text also carries a valid gravity of 1, so a
// partial read would show up as 1 in place of the 7 set beforehand.
struct BadCase {
    const char* json;
    const char* error;
};

class ParticleSettingsErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(ParticleSettingsErrorTest, RejectsAWrongFormAndChangesNothing) {
    ParticleSettings s;
    s.gravity = 7;
    std::string error;
    EXPECT_FALSE(ParticleSettings::FromJson(json::parse(GetParam().json), s, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_FLOAT_EQ(s.gravity, 7) << "read members are not kept after a failure";
}

// The size of a number decides its message: 1e30 fits a float and fails the range check, while
// 1e39 is past the largest float, about 3.4e38, and is refused as not a number.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParticleSettingsErrorTest,
    ::testing::Values(
        BadCase{R"({"gravity": 1, "drag": "lots"})", "\"drag\" must be a number"},
        BadCase{R"({"gravity": 1, "lifetime": [1, 2, 3]})", "\"lifetime\" must be a number or [min, max]"},
        BadCase{R"({"gravity": 1, "startColors": ["#12345"]})",
                "\"startColors\" must be \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]"},
        BadCase{R"({"gravity": 1, "shape": "square"})", "\"shape\" must be \"point\", \"circle\" or \"cone\""},
        BadCase{R"({"gravity": 1, "bursts": [[0, -2]]})",
                "\"bursts\" entries are [time, count] with a count of 0 or more"},
        BadCase{R"({"gravity": 1, "maxParticles": 2.5})", "\"maxParticles\" must be a whole number of 0 or more"},
        // Times that would keep a system or its particles alive for good, and numbers past a
        // float's range (read as infinity).
        BadCase{R"({"gravity": 1, "duration": 1e12})", "\"duration\" must be from 0 to 3600 seconds"},
        BadCase{R"({"gravity": 1, "startDelay": -1})", "\"startDelay\" must be from 0 to 3600 seconds"},
        BadCase{R"({"gravity": 1, "lifetime": 1e30})", "\"lifetime\" must be from 0 to 3600 seconds"},
        BadCase{R"({"gravity": 1, "lifetime": [0.5, 1e9]})", "\"lifetime\" must be from 0 to 3600 seconds"},
        BadCase{R"({"gravity": 1, "duration": 1e39})", "\"duration\" must be a number"},
        BadCase{R"({"gravity": 1, "lifetime": [0, 1e39]})", "\"lifetime\" must be a number"},
        BadCase{R"({"gravity": 1, "drag": -1e300})", "\"drag\" must be a number"},
        BadCase{R"([1, 2])", "the settings must be an object"}));

TEST(GradientTest, BlendsBetweenKeysAndHoldsBeyondThem) {
    // The keys are given out of order and must still blend by time. At 0.25, halfway from red at 0
    // to blue at 0.5, the result is (0.5, 0, 0.5); at 0.75 alpha blends too, from 1 to 0, giving
    // 0.5.
    const Gradient g({{0.5f, Color(0, 0, 1, 1)}, {0, Color(1, 0, 0, 1)}, {1, Color(0, 1, 0, 0)}});
    EXPECT_EQ(g.Evaluate(-1), Color(1, 0, 0, 1));
    EXPECT_EQ(g.Evaluate(0.25f), Color(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(g.Evaluate(0.75f), Color(0, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(g.Evaluate(2), Color(0, 1, 0, 0));
    // A gradient without keys is white, which leaves a tint unchanged.
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
}

}  // namespace
}  // namespace engine
