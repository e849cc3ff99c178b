/*
 * Checks that the treasure row and the pig row mirror the manager's count of stolen treasures, and
 * that screen anchors land on the edges and centre of the visible area. The displays are built by
 * hand from bare sprites, and a world step then lets them start and read the count. After that,
 * the treasure row is expected to change straight from the manager's calls, without another step.
 */
#include "progress/EscapedPigDisplay.h"
#include "progress/LostTreasureDisplay.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/ScreenAnchor.h"

#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hamfall {
namespace {

using engine::GameObject;
using engine::World;

class TreasureDisplayTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The store is opened before the manager is created, so that preferences go to a temporary
        // file from the start.
        store = std::make_unique<testing::TempStore>("hamfall-treasures");
        ASSERT_TRUE(store->Opened());
        gm = GameManager::Create();
        World::Get().Step(0.02);
    }
    void TearDown() override {
        // The world goes first, so objects being destroyed still find the store open.
        WorldTest::TearDown();
        store.reset();
    }
    LostTreasureDisplay* Row() {
        GameObject* row = GameObject::Create("LostTreasureDisplay");
        auto* display = row->AddComponent<LostTreasureDisplay>();
        for (int i = 0; i < LostTreasureDisplay::kTreasures; ++i) {
            GameObject* t = GameObject::Create("Treasure" + std::to_string(i));
            t->GetTransform().SetParent(&row->GetTransform(), false);
            // Every slot is filled before the step below, in which the display starts and applies
            // the current count. A test that wants treasures missing from the outset sets the
            // count before calling Row.
            display->treasures[static_cast<std::size_t>(i)] = t->AddComponent<engine::Sprite>();
        }
        World::Get().Step(0.02);
        return display;
    }
    // A stolen treasure stays in the row with alpha 0. The index must be within the row, because
    // the sprite is dereferenced unchecked.
    static float Alpha(const LostTreasureDisplay& d, int i) { return d.GetTargetTreasureSprite(i)->GetColor().a; }

    std::unique_ptr<testing::TempStore> store;
    GameManager* gm = nullptr;
};

TEST_F(TreasureDisplayTest, StolenTreasuresLeaveTheRowInOrderAndComeBack) {
    gm->EditProgress().SetStolenTreasures(2);
    LostTreasureDisplay* row = Row();
    EXPECT_EQ(Alpha(*row, 0), 0);
    EXPECT_EQ(Alpha(*row, 1), 0);
    EXPECT_EQ(Alpha(*row, 2), 1);

    // The game manager reaches the row through its hooks: a theft hides the next one.
    gm->OneTreasureStolen();
    EXPECT_EQ(gm->GetStolenTreasures(), 3);
    EXPECT_EQ(Alpha(*row, 2), 0);
    EXPECT_EQ(Alpha(*row, 3), 1);
    EXPECT_NE(GameObject::Find("TreasureFlash"), nullptr);

    // Removing a pig gives its treasure back: the count drops from 3 to 2, so the treasure at
    // index 2 shows again. Indexes just outside the row, -1 and 8, yield null.
    gm->RemoveOnePig();
    EXPECT_EQ(Alpha(*row, 2), 1);
    EXPECT_EQ(row->GetTargetTreasureSprite(-1), nullptr);
    EXPECT_EQ(row->GetTargetTreasureSprite(8), nullptr);

    // Gone with its scene: the manager's refresh finds nothing and does nothing.
    engine::Destroy(&row->GetGameObject());
    // Destruction takes effect during this step. The theft that follows must still raise the count
    // from 2 to 3 with no row to update.
    World::Get().Step(0.02);
    gm->OneTreasureStolen();
    EXPECT_EQ(gm->GetStolenTreasures(), 3);
}

TEST_F(TreasureDisplayTest, EscapedPigsFollowTheStolenTreasures) {
    GameObject* holder = GameObject::Create("EscapedPigDisplay");
    GameObject* first = GameObject::Create("Pig");
    first->GetTransform().SetParent(&holder->GetTransform(), false);
    first->GetTransform().SetLocalPosition({10, 5, 0});
    auto* sprite = first->AddComponent<engine::Sprite>();
    sprite->SetSprite("ui", "pig_icon");
    auto* pigs = holder->AddComponent<EscapedPigDisplay>();
    // Only the first pig is supplied; the display makes the rest from it, eight in all, with the
    // last one 420 to the right of the first.
    pigs->piggySprite = sprite;
    gm->EditProgress().SetStolenTreasures(3);
    World::Get().Step(0.02);

    ASSERT_EQ(pigs->sprites.size(), 8u);
    // Both ids must be valid, or two failed lookups could compare equal and let the loop below
    // pass for nothing.
    ASSERT_GE(pigs->normalId, 0);
    ASSERT_GE(pigs->escapedId, 0);
    EXPECT_FLOAT_EQ(pigs->sprites[7]->GetTransform().LocalPosition().x, 10 + 420);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pigs->sprites[static_cast<std::size_t>(i)]->SpriteId(), i < 3 ? pigs->escapedId : pigs->normalId)
            << i;
    // The reset turns every pig back to normal although the manager still counts 3 stolen
    // treasures.
    pigs->ResetDisplay();
    for (const auto& pig : pigs->sprites) EXPECT_EQ(pig->SpriteId(), pigs->normalId);
}

// The anchors keep to the visible screen: the full width, a height that follows the shape.
TEST_F(TreasureDisplayTest, ScreenAnchorsFollowTheVisibleScreen) {
    struct Case {
        int w, h;
        float height;
    };
    // The width is fixed at 2048 units, so the height is 2048 * 768 / 1024 = 1536 on the first
    // screen and 2048 * 1080 / 1920 = 1152 on the second. The horizontal centre stays at 1024.
    for (const Case& c : {Case{1024, 768, 1536}, Case{1920, 1080, 1152}}) {
        engine::Screen::SetSize(c.w, c.h);
        EXPECT_EQ(ScreenAnchor::PointFor(ScreenAnchor::Side::TOP_CENTER, c.height, 0).y, c.height);
        GameObject* cam = GameObject::Create("Cam");
        cam->AddComponent<engine::Camera>()->fitWidth = 2048;
        GameObject* mc = GameObject::Create("Anchor_MC");
        mc->AddComponent<ScreenAnchor>();
        GameObject* lc = GameObject::Create("Anchor_LC");
        lc->AddComponent<ScreenAnchor>()->side = ScreenAnchor::Side::LEFT_CENTER;
        World::Get().Step(0.02);
        EXPECT_NEAR(mc->GetTransform().Position().y, c.height / 2, 0.5f) << c.w;
        EXPECT_NEAR(mc->GetTransform().Position().x, 1024, 0.01f);
        EXPECT_NEAR(lc->GetTransform().Position().x, 0, 0.01f);
        // The camera and anchors are cleared before the next shape, so that it is measured with
        // its own camera only.
        for (GameObject* o : {cam, mc, lc}) engine::Destroy(o);
        World::Get().Step(0.02);
    }
    // The screen size is global and outlives the test, so it is set back for those that follow.
    engine::Screen::SetSize(1920, 1080);
}

}  // namespace
}  // namespace hamfall
