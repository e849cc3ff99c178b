/*
 * Samples keyframe curves at chosen times to check the preset shapes, the tangents that bend a
 * segment, the wrapping outside the keys and the upkeep of the key list. Each test builds its own
 * curve, so they share no state. The expected values follow from cubic Hermite segments: with t as
 * the fraction of a segment passed, flat tangents give 3t² - 2t³, and tangents equal to the slope
 * give a straight line.
 */
#include "engine/AnimationCurve.h"

#include <gtest/gtest.h>

#include <tuple>

namespace engine {
namespace {

struct CurvePoint {
    float time;
    float value;
};

class RiseAndFallTest : public ::testing::TestWithParam<CurvePoint> {};

// Flat keys at 0, 0.5 and 1: a smoothstep up and down, repeating on both sides.
TEST_P(RiseAndFallTest, EvaluatesTheSmoothRiseAndFall) {
    const AnimationCurve curve = AnimationCurve::RiseAndFall();
    EXPECT_NEAR(curve.Evaluate(GetParam().time), GetParam().value, 1e-5f) << "at " << GetParam().time;
}

// 0.125 is a quarter of the way to the key at 0.5, so the value is 3 x 0.0625 - 2 x 0.015625 =
// 0.15625. Times outside 0 to 1 shift by whole lengths: 7.5 and -0.5 both read the peak at 0.5.
INSTANTIATE_TEST_SUITE_P(Points, RiseAndFallTest,
                         ::testing::Values(CurvePoint{0, 0}, CurvePoint{0.125f, 0.15625f}, CurvePoint{0.25f, 0.5f},
                                           CurvePoint{0.5f, 1}, CurvePoint{0.75f, 0.5f}, CurvePoint{1, 0},
                                           CurvePoint{1.25f, 0.5f}, CurvePoint{1.5f, 1}, CurvePoint{-0.5f, 1},
                                           CurvePoint{-0.25f, 0.5f}, CurvePoint{7.5f, 1}));

TEST(AnimationCurveTest, ClampHoldsTheEndValuesOutsideTheKeys) {
    const AnimationCurve curve = AnimationCurve::EaseInOut(1, 10, 3, 20);
    EXPECT_FLOAT_EQ(curve.Evaluate(-5), 10);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 10);
    // Halfway between the keys at 1 and 3, where easing gives the middle value just as a line
    // does.
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 15);
    EXPECT_FLOAT_EQ(curve.Evaluate(3), 20);
    EXPECT_FLOAT_EQ(curve.Evaluate(99), 20);
}

TEST(AnimationCurveTest, TangentsShapeTheSegment) {
    // Straight line slopes make the Hermite segment the line itself.
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(line.Evaluate(0.5f), 1, 1e-5f);
    EXPECT_NEAR(line.Evaluate(1.5f), 3, 1e-5f);
    // Flat keys ease: a quarter of the way in time is less than a quarter of the way in value.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 4);
    // A quarter of the segment gives 0.15625 x 4 = 0.625, where the line gives 1.
    EXPECT_LT(ease.Evaluate(0.5f), 1);
    EXPECT_GT(ease.Evaluate(1.5f), 3);
}

TEST(AnimationCurveTest, SmoothTangentsPassThroughKeysWithoutEasing) {
    AnimationCurve two({Keyframe(0, 1), Keyframe(1, 0)});
    two.SmoothTangents();
    // The slope between the two keys is -1, which gives 0.75 here; flat tangents would give 1 -
    // 0.15625 = 0.84375.
    EXPECT_NEAR(two.Evaluate(0.25f), 0.75f, 1e-5f);

    AnimationCurve three({Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 2)});
    three.SmoothTangents();
    EXPECT_NEAR(three.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(three.Evaluate(1.5f), 1.5f, 1e-5f);
}

TEST(AnimationCurveTest, PingPongRunsBackwardsEveryOtherLength) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    curve.postWrapMode = CurveWrapMode::PingPong;
    // 1.25 lies 0.25 into the second, backward length and reads 1 - 0.25; 2.25 lies in the third,
    // which runs forwards again.
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.75f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(2.25f), 0.25f, 1e-5f);
}

TEST(AnimationCurveTest, KeysStayInTimeOrderAndReplaceAtTheSameTime) {
    AnimationCurve curve;
    EXPECT_FLOAT_EQ(curve.Evaluate(3), 0) << "a curve without keys";
    curve.AddKey(Keyframe(1, 5));
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 5) << "one key is a constant";
    curve.AddKey(Keyframe(0, 1));
    // Takes the place of the key (1, 5), so the length stays 2.
    curve.AddKey(Keyframe(1, 3));
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_FLOAT_EQ(curve.Keys()[0].time, 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 3);
}

}  // namespace
}  // namespace engine
