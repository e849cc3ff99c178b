// The main menu fits its buttons on any landscape screen, and keeps the 16:9 and 4:3 layouts.
#include "app/MenuScene.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "ui/MenuButtonBase.h"
#include "util/View.h"

#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hamfall {
namespace {

using engine::GameObject;

// Loads the menu scene at several screen sizes and measures its buttons, which are looked up by
// name. Round buttons are judged where they stand, level buttons at the place they slide to, which
// is their holder's height plus their own visibleDestPos. Load has to come before the lookups,
// since it sets the screen size, builds the scene and runs one step. The order of this list
// counts: the layout test takes the index as the row, from the top down.
constexpr const char* kRoundButtons[] = {"ButtonHelpScreens", "ButtonOptions", "ButtonCredits", "ButtonViewMovie",
                                         "ButtonAchievements"};
constexpr const char* kLevelButtons[] = {"ButtonPlay",           "MenuButtonContinue", "MenuButtonNew",
                                         "MenuButtonBack",       "MenuButtonNewStart", "MenuButtonNewReset",
                                         "MenuButtonBackNewGame"};

class MenuLayoutTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-menulayout");
        RegisterMenuScene();
    }
    // The world is torn down while the store still exists. The screen size is static and would
    // carry over into later tests, so it is put back to 1920x1080.
    void TearDown() override {
        WorldTest::TearDown();
        engine::Screen::SetSize(1920, 1080);
        store.reset();
    }
    // Sets the size before loading, so that code run by the load already sees the new shape. A
    // failed ASSERT leaves only this helper, not the test that called it.
    static void Load(int width, int height) {
        engine::Screen::SetSize(width, height);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("_menu"));
        engine::World::Get().Step(0.02);
    }
    // The button's art from top to bottom in world units, where it stands when shown.
    static void ExpectInside(const char* name, float centreY, const std::string& shape) {
        GameObject* o = GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name;
        const auto* sprite = o->GetComponent<engine::Sprite>();
        ASSERT_NE(sprite, nullptr) << name;
        // Half the drawn height, taking the position as the art's middle: a sprite 200 high at
        // scale 1.35 gives 135, so its centre must be at least 135 above the bottom edge at 0 and
        // as far below the top.
        const float half = sprite->Size().y * o->GetTransform().LossyScale().y / 2;
        EXPECT_GE(centreY - half, 0) << name << " at " << shape;
        EXPECT_LE(centreY + half, static_cast<float>(View::TopEdge())) << name << " at " << shape;
    }

    std::unique_ptr<testing::TempStore> store;
};

TEST_F(MenuLayoutTest, EveryButtonStaysOnScreenFromFourByThreeToThreeByOne) {
    struct Shape {
        int width, height;
    };
    // Ratios run from 4:3 (1.33) through 16:10 and 16:9 to 3:1 (1800x600). 4:3 comes in two pixel
    // sizes, so a layout that fits only at one resolution is noticed.
    for (const Shape s : {Shape{2048, 1536}, Shape{1024, 768}, Shape{1920, 1080}, Shape{1920, 1200}, Shape{2560, 1080},
                          Shape{1600, 600}, Shape{1800, 600}}) {
        const std::string shape = std::to_string(s.width) + "x" + std::to_string(s.height);
        Load(s.width, s.height);
        for (const char* name : kRoundButtons)
            ExpectInside(name, GameObject::Find(name)->GetTransform().Position().y, shape);
        // The hidden levels slide in later: their shown places must fit too.
        const GameObject* holder = GameObject::FindWithTag("menubuttonholder");
        ASSERT_NE(holder, nullptr);
        const float holderY = holder->GetTransform().Position().y;
        for (const char* name : kLevelButtons) {
            const auto* button = GameObject::Find(name)->GetComponent<MenuButtonBase>();
            ASSERT_NE(button, nullptr) << name;
            ExpectInside(name, holderY + button->visibleDestPos.y, shape);
        }
    }
}

// The shapes the art was laid out for keep every place and size as they were.
TEST_F(MenuLayoutTest, SixteenByNineAndFourByThreeKeepTheirLayout) {
    // At a width of 1920, height 1080 is 16:9 and 1440 is 4:3; both must give the same numbers.
    for (const int height : {1080, 1440}) {
        Load(1920, height);
        for (int row = 0; row < 5; ++row) {
            const engine::Transform& t = GameObject::Find(kRoundButtons[row])->GetTransform();
            // Rows are 175 apart, from -130 for the first down to -130 - 4 * 175 = -830 for the
            // fifth.
            EXPECT_FLOAT_EQ(t.LocalPosition().y, -130.0f - 175.0f * static_cast<float>(row)) << height;
            EXPECT_FLOAT_EQ(t.LocalScale().x, 1) << height;
        }
        EXPECT_FLOAT_EQ(GameObject::FindWithTag("menubuttonholder")->GetTransform().LocalPosition().y, -600) << height;
        const engine::Transform& back = GameObject::Find("MenuButtonBack")->GetTransform();
        // Checks the destination and not the current position, because this button starts hidden
        // and away from its shown place.
        EXPECT_FLOAT_EQ(back.GetGameObject().GetComponent<MenuButtonBase>()->visibleDestPos.y, -370) << height;
        EXPECT_FLOAT_EQ(back.LocalScale().x, 1.15f) << height;
        EXPECT_FLOAT_EQ(GameObject::Find("ButtonPlay")->GetTransform().LocalScale().x, 1.35f) << height;
    }
}

}  // namespace
}  // namespace hamfall
