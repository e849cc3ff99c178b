// A panel's title keeps the one size unless its letters would run past its ribbon; then it
// shrinks to the ribbon's room with its outline in proportion.

#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "ui/PanelTitle.h"

#include "support/SmallScreen.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace hamfall {
namespace {

class PanelTitleFitTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        screen = std::make_unique<testing::SmallScreen>();
        ASSERT_TRUE(screen->Opened());
        // Letters drawn at the reference frame's own scale, as on a large screen, so widths are
        // measured to the unit.
        engine::Graphics::Close();
        engine::Screen::SetSize(2048, 1536);
        ASSERT_TRUE(engine::Graphics::OpenOffscreen());
    }
    void TearDown() override {
        screen.reset();
        WorldTest::TearDown();
    }
    std::unique_ptr<testing::SmallScreen> screen;
};

TEST_F(PanelTitleFitTest, ATitleShrinksOnlyToKeepWithinItsRoom) {
    struct Case {
        const char* text;
        float room;
        bool shrinks;
    };
    for (const Case& c : {Case{"OK", 640, false}, Case{"stats for day 40/40", 300, true}, Case{"Upgrades", 640, false},
                          Case{"Shop, combos and rows", 200, true}}) {
        SCOPED_TRACE(c.text);
        engine::TextLabel* title = PanelTitle::Create(engine::GameObject::Create("Ribbon"), c.text, {0, 0, 0}, c.room);
        ASSERT_NE(title, nullptr);
        EXPECT_LE(title->MeasuredSize().x, c.room * 1.02f);
        title->Commit();
        EXPECT_LE(title->RenderedSize().x, c.room * 1.02f) << "drawn as it was measured";
        if (c.shrinks) {
            EXPECT_LT(title->size, PanelTitle::kSize);
        } else {
            EXPECT_FLOAT_EQ(title->size, PanelTitle::kSize);
        }
        EXPECT_NEAR(title->outlineWidth, title->size * PanelTitle::kOutlineShare, 1e-3);
        // A new, shorter text gets the whole size back.
        title->SetText("OK");
        PanelTitle::Apply(*title, c.room);
        EXPECT_FLOAT_EQ(title->size, PanelTitle::kSize);
    }
}

}  // namespace
}  // namespace hamfall
