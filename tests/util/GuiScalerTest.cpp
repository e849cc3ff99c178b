/*
 * Checks that a panel's scale and position are multiplied by one factor chosen from the screen's
 * shape. The fixture gives the panel known values, a test sets the screen size and flags, and
 * ExpectFactor() compares the transform with those values times the expected factor. The first
 * scaling happens when the scaler wakes and later ones while the world steps, both from the
 * originals captured at the start. The screen size is shared state that each test sets before
 * adding the scaler.
 */
#include "util/GuiScaler.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/StateDump.h"
#include "engine/World.h"

#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <ostream>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::World;

class GuiScalerTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        panel = GameObject::Create("ScorePanel");
        // Different numbers per axis make a swapped axis or a scale used as a position visible.
        panel->GetTransform().SetLocalScale({2, 4, 1});
        panel->GetTransform().SetLocalPosition({100, -40, 0});
    }
    void TearDown() override {
        engine::Screen::SetSize(1920, 1080);  // the screen outlives the world
        WorldTest::TearDown();
    }

    // The factor is measured against the fixture's values and not the previous state, so applying
    // it twice fails. Positions get a wider tolerance because floats near 100 are coarser than
    // floats near 4.
    void ExpectFactor(float f) const {
        const Vector3 scale = panel->GetTransform().LocalScale(), position = panel->GetTransform().LocalPosition();
        EXPECT_NEAR(scale.x, 2 * f, 1e-5f);
        EXPECT_NEAR(scale.y, 4 * f, 1e-5f);
        EXPECT_NEAR(scale.z, 1 * f, 1e-5f);
        EXPECT_NEAR(position.x, 100 * f, 1e-4f);
        EXPECT_NEAR(position.y, -40 * f, 1e-4f);
    }

    GameObject* panel = nullptr;
};

struct ScreenCase {
    const char* name;
    int width, height;
    bool narrow, wide;
    float factor;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of the struct.
// Failures then show the case name instead of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class GuiScalerScreens : public GuiScalerTest, public ::testing::WithParamInterface<ScreenCase> {};

// Placed as a layout does, so the flags are set before the scaler wakes.
TEST_P(GuiScalerScreens, ScalesScaleAndPositionByTheScreensFactorFromCreationOn) {
    const ScreenCase& c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    {
        // The scaler wakes when this scope closes. Without it, scaling would happen inside
        // AddComponent, before the setters below have run.
        World::BuildScope layout;
        auto* scaler = panel->AddComponent<GuiScaler>();
        scaler->SetRescaleOnNarrowScreen(c.narrow);
        scaler->SetRescaleOnWideScreen(c.wide);
    }
    ExpectFactor(c.factor);
    World::Get().Step(0.25);
    World::Get().Step(0.25);
    ExpectFactor(c.factor);  // from the captured originals, not compounded
}

// Narrow screens react to the first flag and wide ones to the second, while 16:9 keeps factor 1
// with both set. Square and portrait share 0.76, so the factor stops falling at some point as the
// screen gets narrower.
INSTANTIATE_TEST_SUITE_P(GuiScaler, GuiScalerScreens,
                         ::testing::Values(ScreenCase{"FourByThree", 1600, 1200, true, false, 0.7725f},
                                           ScreenCase{"FourByThreeNotRescaled", 1600, 1200, false, true, 1},
                                           ScreenCase{"SixteenByNine", 1920, 1080, true, true, 1},
                                           ScreenCase{"TwoByOne", 2000, 1000, true, false, 1},
                                           ScreenCase{"TwoByOneWideRescaled", 2000, 1000, true, true, 0.68f},
                                           ScreenCase{"Square", 1000, 1000, true, false, 0.76f},
                                           ScreenCase{"Portrait", 1080, 1920, true, false, 0.76f}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST_F(GuiScalerTest, FollowsTheScreenWhenItChangesSize) {
    engine::Screen::SetSize(1600, 1200);
    auto* scaler = panel->AddComponent<GuiScaler>();
    ExpectFactor(0.7725f);
    // The originals stay the unscaled values although the transform already holds 0.7725 times
    // them; going back to factor 1 below depends on that.
    EXPECT_EQ(scaler->OriginalScale(), Vector3(2, 4, 1));
    EXPECT_EQ(scaler->OriginalPosition(), Vector3(100, -40, 0));

    engine::Screen::SetSize(1920, 1080);
    World::Get().Step(0.25);
    ExpectFactor(1);

    // A flag changed after waking still counts in the next step. With it off, a 2:1 screen would
    // keep factor 1, as the TwoByOne case shows.
    scaler->SetRescaleOnWideScreen(true);
    engine::Screen::SetSize(2000, 1000);
    World::Get().Step(0.25);
    ExpectFactor(0.68f);
}

}  // namespace
}  // namespace hamfall
