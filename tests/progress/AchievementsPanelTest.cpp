/*
 * Opens the achievements panel on the menu's panel stack, drags its list with a simulated finger
 * and checks rows, scrolling, fading, footer, close button and scroll bar. The list is written
 * into the manager before the panel opens, and the panel shows it through a small set of row views
 * that are reused as the list moves. Most checks rest on one relation between scroll position, row
 * height and index, which a shared helper applies to the views. Opening and closing take time, so
 * the tests let it pass before they measure or open the next panel.
 */
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SlicedSprite.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "progress/Achievement.h"
#include "progress/AchievementItem.h"
#include "progress/AchievementManager.h"
#include "progress/AchievementsPanel.h"
#include "progress/AchievementsTemplates.h"
#include "ui/PanelManager.h"

#include "support/MenuUiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// n achievements "Goal i", each with a target of 3 and i mod 3 done; every fifth is reached.
std::vector<Achievement> MakeList(int n) {
    // Progress and the reached mark are written directly, without any event, so the pattern is
    // known in advance. Goal 4 would have 4 mod 3 = 1 done, but as a fifth one it is set to 3 of 3
    // and marked reached.
    std::vector<Achievement> out;
    for (int i = 0; i < n; ++i) {
        Achievement a;
        a.id = "goal" + std::to_string(i);
        a.name = "Goal " + std::to_string(i);
        a.description = "Do it " + std::to_string(i);
        a.targetProgress = 3;
        a.currentProgress = static_cast<float>(i % 3);
        if (i % 5 == 4) {
            a.currentProgress = 3;
            a.reached = true;
        }
        out.push_back(a);
    }
    return out;
}

// The menu's panel stack with an achievement manager holding a list built here.
class AchievementsPanelTest : public testing::MenuUiTest {
protected:
    // The distance between two rows. Row i of an unscrolled list stands at -(i + 1) × 150, so the
    // first is at -150 and not at 0.
    static constexpr float kStep = 150;
    // Clear of the close button, which sits at the list's lower right.
    static constexpr Vector2 kFinger{1024, 700};

    void SetUp() override {
        MenuUiTest::SetUp();
        manager = AchievementManager::Create();
        Frame();
    }

    // The list has to be in the manager before ShowPanel(), since the panel is built from it.
    // `count` has no effect once the manager is gone. The 0.6 seconds let the panel arrive at its
    // place; positions read earlier would be those of a panel still moving.
    AchievementsPanel* Open(int count, float ratio = 1) {
        if (manager) manager->achievements = MakeList(count);
        pm->panelSizeRatio = ratio;
        auto* panel = dynamic_cast<AchievementsPanel*>(pm->ShowPanel("AchievementsPanel"));
        Seconds(0.6);
        return panel;
    }

    // A finger dragged from kFinger by `dy` a frame for `frames` frames; lifted when `lift`.
    void Drag(float dy, int frames, bool lift = true) {
        // The position is carried along so that the finger is lifted where it last was; a lift
        // elsewhere would itself look like a movement. A positive `dy` scrolls towards the end of
        // the list.
        Vector2 at = kFinger;
        Down(0, at);
        for (int i = 0; i < frames; ++i) {
            at.y += dy;
            Move(0, at);
        }
        if (lift) Up(0, at);
    }

    // Measured in the holder's space, where 0 is the top edge and lower rows have more negative
    // values.
    static float Y(const GameObject* row) { return row->GetTransform().LocalPosition().y; }
    static const AchievementItem* Item(const GameObject* row) { return row->GetComponent<AchievementItem>(); }
    static std::string Text(const GameObject* row) { return Item(row)->labelMesh->Text(); }

    // Every view must show the achievement that belongs at its place for the scroll position:
    // the list is one long column under the holder, moved up by `currentScrollPos`.
    static void ExpectRowsMatchScroll(const AchievementsPanel* panel) {
        // Row i belongs at y = scroll - (i + 1) × 150, so the index is (scroll - y) / 150 - 1.
        // Scrolled to 350, a view at -250 gives 600 / 150 - 1 = 3. Rounding takes up the small
        // float errors that build up during a glide.
        const int n = static_cast<int>(panel->achievements.size());
        for (const auto& handle : panel->items) {
            const GameObject* row = handle.Get();
            // A fatal check ends only this helper; the calling test goes on.
            ASSERT_NE(row, nullptr);
            const float y = Y(row);
            // Views are moved round from one end to the other, so each has to stay between the top
            // edge and the full height of the views.
            EXPECT_LE(y, 0.01f);
            EXPECT_GE(y, -panel->visibleAreaHeight - 0.01f);
            const int slot = static_cast<int>(std::lround((panel->currentScrollPos - y) / kStep)) - 1;
            // With a short list or at the ends, a view can stand where no achievement belongs; its
            // content is not checked.
            if (slot < 0 || slot >= n) continue;
            EXPECT_EQ(Item(row)->currentIndex, slot) << "row at y " << y << ", scrolled " << panel->currentScrollPos;
            // Finding the name at position 0 means that the text starts with it. The name alone
            // could match a longer one, "Goal 1" and "Goal 12", which is why the index is compared
            // first.
            EXPECT_EQ(Text(row).rfind(panel->achievements[slot].name, 0), 0u) << Text(row);
        }
    }

    AchievementManager* manager = nullptr;
};

// The number of rows follows from the panel's size ratio: 7 at the full ratio, 5 at the two
// smaller ones. One more view is made than fits, so that a row can come in from below while
// another leaves at the top.
TEST_F(AchievementsPanelTest, TheListFitsTheScreenWithOneSpareView) {
    struct Case {
        float ratio;
        int visible;
    };
    for (const Case c : {Case{1, 7}, Case{0.8f, 5}, Case{0.75f, 5}}) {
        SCOPED_TRACE(c.ratio);
        AchievementsPanel* panel = Open(30, c.ratio);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->visibleItems, c.visible);
        ASSERT_EQ(panel->items.size(), static_cast<std::size_t>(c.visible + 1));
        for (int i = 0; i <= c.visible; ++i) {
            const GameObject* row = panel->items[i].Get();
            EXPECT_FLOAT_EQ(Y(row), -(i + 1) * kStep);
            EXPECT_EQ(Item(row)->currentIndex, i);
            EXPECT_EQ(Item(row)->fading, i == c.visible) << "only the spare view below starts transparent";
        }
        // With 7 visible rows the eight views cover 1200, the 30 goals leave 23 × 150 = 3450 to
        // scroll, and the fade area runs from -1050 down to -1200, the height of the spare view.
        EXPECT_FLOAT_EQ(panel->visibleAreaHeight, (c.visible + 1) * kStep);
        EXPECT_FLOAT_EQ(panel->totalHeight, (30 - c.visible) * kStep);
        EXPECT_FLOAT_EQ(panel->fadeAreaTop, kStep - (c.visible + 1) * kStep);
        EXPECT_FLOAT_EQ(panel->fadeAreaBottom, -(c.visible + 1) * kStep);
        const float z = panel->visibleDestPos.z;  // the stack's depth
        EXPECT_EQ(panel->visibleDestPos, Vector3(0, c.ratio * 512, z));
        EXPECT_EQ(panel->GetTransform().LocalPosition(), panel->visibleDestPos);
        EXPECT_EQ(panel->GetTransform().LocalScale(), Vector3(1, 1, 1));
        EXPECT_EQ(panel->hiddenDestPos, Vector3(0, -768, z));

        Tap(ScreenOf(panel->button2.Get()));
        // The stack drops the panel as soon as the button is tapped, but the object itself lives
        // on until its way out has ended.
        EXPECT_FALSE(pm->HasActivePanels()) << "the close button takes the panel away";
        Seconds(0.6);
        EXPECT_EQ(GameObject::Find("AchievementsPanel(Clone)"), nullptr);
    }
}

TEST_F(AchievementsPanelTest, AFlickGlidesOnLosingFivePercentAFrame) {
    AchievementsPanel* panel = Open(30);
    ASSERT_NE(panel, nullptr);
    Drag(100, 2, false);
    EXPECT_FLOAT_EQ(panel->currentScrollPos, 200) << "the list follows the finger one to one";
    // The finger was at +200 and jumps to +600, a move of 400 in one frame. The list takes 150 of
    // it and goes from 200 to 350.
    Move(0, {kFinger.x, kFinger.y + 600});
    EXPECT_FLOAT_EQ(panel->currentScrollPos, 350) << "at most 150 a frame";
    EXPECT_FLOAT_EQ(panel->maxSpeed, 150);
    Up(0, {kFinger.x, kFinger.y + 600});

    // The first loss of speed comes in the frame of the lift: 150 × 0.95 = 142.5, which brings the
    // list to 492.5.
    float speed = 150 * 0.95f, scroll = 350 + speed;
    EXPECT_FLOAT_EQ(panel->maxSpeed, speed);
    EXPECT_FLOAT_EQ(panel->currentScrollPos, scroll);
    // Thirty more frames end near 2619, well before the bound of 3450, so the glide is measured
    // without being cut short. The rows are checked in each frame because views change places on
    // the way.
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        speed *= 0.95f;
        scroll += speed;
        ASSERT_NEAR(panel->maxSpeed, speed, 1e-3f);
        ASSERT_NEAR(panel->currentScrollPos, scroll, 0.05f);
        ExpectRowsMatchScroll(panel);
    }
    EXPECT_GT(panel->topItemIndex, 0);
    EXPECT_EQ(panel->topItemIndex, static_cast<int>(panel->currentScrollPos / kStep));
}

TEST_F(AchievementsPanelTest, TheListStopsAtBothEndsWithoutOvershooting) {
    AchievementsPanel* panel = Open(30);
    ASSERT_NE(panel, nullptr);
    // Pulls the list down while it is already at its start, 360 in three frames; none of it may
    // show.
    Drag(-120, 3);
    Seconds(0.5);
    EXPECT_EQ(panel->currentScrollPos, 0) << "nothing above the first";
    EXPECT_EQ(panel->topItemIndex, 0);
    EXPECT_FLOAT_EQ(Y(panel->items[0].Get()), -kStep);

    // Far more than the list holds: ten frames at full speed and the glide after them.
    Drag(150, 10);
    // The drag covers 1500 and the glide would add up to 2850 more, beyond the 3450 there are.
    // Checking each frame catches an overshoot that is corrected later.
    for (int frame = 0; frame < 200; ++frame) {
        Frame();
        ASSERT_LE(panel->currentScrollPos, panel->totalHeight);
    }
    EXPECT_EQ(panel->currentScrollPos, panel->totalHeight);
    // Standing at the bound is not enough, since speed left over could still push the rows. One
    // more frame has to leave the row where it is.
    const float restingY = Y(panel->items[0].Get());
    Frame();
    EXPECT_EQ(panel->currentScrollPos, panel->totalHeight) << "the glide ends at the bound";
    EXPECT_EQ(Y(panel->items[0].Get()), restingY);
    ExpectRowsMatchScroll(panel);
    const auto last = std::find_if(panel->items.begin(), panel->items.end(),
                                   [](const auto& h) { return Item(h.Get())->currentIndex == 29; });
    ASSERT_NE(last, panel->items.end());
    // Scrolled to 3450, row 29 stands at 3450 - 30 × 150 = -1050, the seventh place from the top.
    EXPECT_NEAR(Y(last->Get()), -7 * kStep, 0.05f) << "the last achievement stands in the last visible row";
    EXPECT_FALSE(Item(last->Get())->fading);

    Drag(-150, 12);
    for (int frame = 0; frame < 200; ++frame) {
        Frame();
        ASSERT_GE(panel->currentScrollPos, 0);
    }
    EXPECT_EQ(panel->currentScrollPos, 0);
    EXPECT_EQ(panel->topItemIndex, 0);
    ExpectRowsMatchScroll(panel);
    // Back at the start only the spare view, which holds index 7, is transparent; the fading of
    // the rows that passed through must have been undone.
    for (const auto& h : panel->items) EXPECT_EQ(Item(h.Get())->fading, Item(h.Get())->currentIndex == 7);
}

TEST_F(AchievementsPanelTest, AReachedRowKeepsItsDescriptionAndOnlyOpenRowsLookNotYet) {
    AchievementsPanel* panel = Open(30);
    ASSERT_NE(panel, nullptr);
    struct Case {
        int index;
        std::string text;
        bool reached;
    };
    // Rows 4 and 9 are reached, on an even and on an odd row.
    const Case cases[] = {
        {0, "Goal 0\n    Do it 0 (0.00%)", false},
        {1, "Goal 1\n    Do it 1 (33.33%)", false},
        {4, "Goal 4\n    Do it 4", true},
        {9, "Goal 9\n    Do it 9", true},
    };
    // One view is filled with each case in turn, as happens when it is reused, so anything left
    // from the row before would show. A reached row has no percentage; an open one does, such as 1
    // of 3 as 33.33%.
    GameObject* view = panel->items[0].Get();
    auto* item = view->GetComponent<AchievementItem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const Achievement& a = panel->achievements[c.index];
        item->Setup(c.index, a.name, a.description, a.IsReached(), a.GetCurrentProgressInPercent());
        EXPECT_EQ(Text(view), c.text);
        ASSERT_NE(item->badgeOnId, -1);
        ASSERT_NE(item->badgeOffId, -1);
        // The two badges must differ, or the comparison of the sprite below would hold for either
        // state.
        EXPECT_NE(item->badgeOnId, item->badgeOffId);
        EXPECT_EQ(item->badgeBase->SpriteId(), c.reached ? item->badgeOnId : item->badgeOffId);
        // Only the state sets the ink, never the row's place.
        EXPECT_EQ(item->labelMesh->GetColor(),
                  c.reached ? AchievementItem::kReachedTextColor : AchievementItem::kOpenTextColor);
        // The zebra backing stays light: no row reads as switched off.
        const engine::Color bg = view->GetComponent<engine::Sprite>()->GetColor();
        EXPECT_EQ(bg, c.index % 2 == 0 ? AchievementItem::kEvenRowColor : AchievementItem::kOddRowColor);
        // The darkest channel is tested, so the backing has to be light in red, green and blue
        // alike.
        EXPECT_GE(std::min({bg.r, bg.g, bg.b}), 0.85f);
        EXPECT_FLOAT_EQ(bg.a, 1);
    }
    EXPECT_NE(AchievementItem::kEvenRowColor, AchievementItem::kOddRowColor);

    // A row fades as a whole and comes back whole.
    GameObject* row = panel->items[3].Get();
    item = row->GetComponent<AchievementItem>();
    // The alpha has to arrive at the backing, the badge and the text together. Any one left out
    // would stay solid while its row fades; an alpha of 1 ends the fading state.
    item->SetAlpha(0.25f);
    EXPECT_TRUE(item->fading);
    EXPECT_FLOAT_EQ(row->GetComponent<engine::Sprite>()->GetColor().a, 0.25f);
    EXPECT_FLOAT_EQ(item->badgeBase->GetColor().a, 0.25f);
    EXPECT_FLOAT_EQ(item->labelMesh->GetColor().a, 0.25f);
    item->SetAlpha(1);
    EXPECT_FALSE(item->fading);
    EXPECT_FLOAT_EQ(item->labelMesh->GetColor().a, 1);
}

// With 7 rows in view, 3 goals leave nothing to scroll and 8 leave one row, 150. The lost manager
// has to come last, because it is not made again for later cases.
TEST_F(AchievementsPanelTest, AShortOrMissingListIsShownWithoutScrollingPastIt) {
    struct Case {
        int count;  // -1: no manager (last, it goes for good)
        std::string line;
        float totalHeight;
        int shownRows;
    };
    const Case cases[] = {
        {3, "AchievementsPanel: 3 achievements for 7 rows; the list scrolls from 9 on", 0, 3},
        {8, "AchievementsPanel: 8 achievements for 7 rows; the list scrolls from 9 on", kStep, 8},
        {-1, "AchievementsPanel: no achievement manager; the list is empty", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        if (c.count < 0 && manager) {
            engine::Destroy(&manager->GetGameObject());
            manager = nullptr;
            // The frame carries out the destruction, so that the panel opened next finds no
            // manager.
            Frame();
        }
        engine::LogCapture log;
        AchievementsPanel* panel = Open(std::max(c.count, 0));
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.line));
        EXPECT_FLOAT_EQ(panel->totalHeight, c.totalHeight);
        // Views without an achievement are made but switched off, so the active ones are counted
        // and not the views.
        const auto shown = std::count_if(panel->items.begin(), panel->items.end(),
                                         [](const auto& h) { return h.Get() && h->ActiveSelf(); });
        EXPECT_EQ(shown, c.shownRows);

        Drag(150, 3);
        Seconds(1);
        // A drag of 450 is more than any of these lists can scroll. The list must rest at its own
        // bound, which is 0 when the rows fit.
        EXPECT_FLOAT_EQ(panel->currentScrollPos, c.totalHeight);
        ExpectRowsMatchScroll(panel);
        Drag(-150, 3);
        Seconds(1);
        EXPECT_FLOAT_EQ(panel->currentScrollPos, 0);
        ExpectRowsMatchScroll(panel);
        pm->RemovePanel();
        Seconds(0.6);
    }
}

TEST_F(AchievementsPanelTest, TheTitleBandCountsTheReachedOnes) {
    struct Case {
        int reached, total;
        std::string text;
    };
    for (const Case& c : {Case{0, 30, "0 of 30"}, Case{12, 30, "12 of 30"}, Case{30, 30, "30 of 30"}})
        EXPECT_EQ(AchievementsPanel::CountText(c.reached, c.total), c.text);

    // Goals 4, 9, 14, 19, 24 and 29 are reached, which gives the 6 in the label.
    AchievementsPanel* panel = Open(30);  // every fifth reached: 4, 9 … 29
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->countLabel.Get(), nullptr);
    EXPECT_EQ(panel->countLabel->Text(), "6 of 30");
}

// The close button stands under the list's lower edge on every screen, with the list at rest at
// its end, and the footer hides whatever row passes below that edge.
TEST_F(AchievementsPanelTest, TheCloseButtonNeverStandsOverARow) {
    for (const float ratio : {1.0f, 0.8f, 0.75f}) {
        SCOPED_TRACE(ratio);
        AchievementsPanel* panel = Open(30, ratio);
        ASSERT_NE(panel, nullptr);
        // The list is brought to its end first, for there the last row stands still at the lowest
        // visible place, right above the button.
        Drag(150, 10);
        Seconds(3);
        ASSERT_EQ(panel->currentScrollPos, panel->totalHeight);
        const auto last = std::find_if(panel->items.begin(), panel->items.end(),
                                       [](const auto& h) { return Item(h.Get())->currentIndex == 29; });
        ASSERT_NE(last, panel->items.end());
        // Both in the panel's own units: the holder sits at the panel's origin.
        const float rowBottom = Y(last->Get()) + panel->itemHolder->GetTransform().LocalPosition().y -
                                static_cast<float>(panel->itemHeight) / 2;
        const GameObject* close = panel->button2.Get();
        // Positions are centres, so half the sprite's height leads to the upper edge. Rows are
        // treated the same way above, with half of `itemHeight` taken off to get the lower edge.
        const float buttonTop =
            close->GetTransform().LocalPosition().y + close->GetComponent<engine::Sprite>()->Size().y / 2;
        EXPECT_GT(rowBottom, buttonTop);
        EXPECT_NEAR(rowBottom, panel->ViewportBottom(), 0.05f);

        const engine::SlicedSprite* footer = panel->footer.Get();
        ASSERT_NE(footer, nullptr);
        const float footerTop = footer->GetGameObject().GetTransform().LocalPosition().y + footer->dimensions.y / 2;
        EXPECT_FLOAT_EQ(footerTop, panel->ViewportBottom());
        // A smaller z is nearer to the viewer. Were it the other way round, the spare row would be
        // drawn over the footer.
        EXPECT_LT(footer->GetGameObject().GetTransform().LocalPosition().z,
                  panel->itemHolder->GetTransform().LocalPosition().z)
            << "the footer stands in front of the rows";
        pm->RemovePanel();
        Seconds(0.6);
    }
}

TEST_F(AchievementsPanelTest, TheScrollBarShowsOnlyWhileRowsAreOutOfSight) {
    struct Case {
        int count;
        bool shown;
    };
    // Seven goals just fit into the seven rows and need no bar; the eighth is the first one out of
    // sight. Track and thumb are switched together.
    for (const Case c : {Case{30, true}, Case{8, true}, Case{7, false}, Case{3, false}}) {
        SCOPED_TRACE(c.count);
        AchievementsPanel* panel = Open(c.count);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->scrollThumb.Get(), nullptr);
        ASSERT_NE(panel->scrollTrack.Get(), nullptr);
        const GameObject& thumb = panel->scrollThumb->GetGameObject();
        EXPECT_EQ(thumb.ActiveSelf(), c.shown);
        EXPECT_EQ(panel->scrollTrack->GetGameObject().ActiveSelf(), c.shown);
        if (c.shown) {
            // The thumb stands at the top of the track, and at its bottom once scrolled through.
            const auto edge = [](const engine::SlicedSprite* s, float side) {
                // A `side` of 1 gives the upper edge and -1 the lower one, as the position is the
                // sprite's centre.
                return s->GetGameObject().GetTransform().LocalPosition().y + side * s->dimensions.y / 2;
            };
            EXPECT_NEAR(edge(panel->scrollThumb.Get(), 1), edge(panel->scrollTrack.Get(), 1), 0.01f);
            // A thumb as long as the track would meet both edge checks without moving at all, so
            // it has to be shorter.
            EXPECT_LT(panel->scrollThumb->dimensions.y, panel->scrollTrack->dimensions.y);
            Drag(150, 10);
            Seconds(3);
            ASSERT_EQ(panel->currentScrollPos, panel->totalHeight);
            EXPECT_NEAR(edge(panel->scrollThumb.Get(), -1), edge(panel->scrollTrack.Get(), -1), 0.01f);
        }
        pm->RemovePanel();
        Seconds(0.6);
    }
}

}  // namespace
}  // namespace hamfall
