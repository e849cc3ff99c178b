// On a small phone screen (800 × 480) every text of the day's controls and of the panels opened
// during a day reads (12 pixels or more) and every control takes a fingertip (40 pixels or more).
#include "app/Scenes.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/World.h"

#include "support/OnScreenSizes.h"
#include "support/TempStore.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace hamfall {
namespace {

constexpr float kMinTextPixels = 12;
constexpr float kMinControlPixels = 40;

class OnScreenSizesTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<testing::TempStore>("hamfall-onscreen");
        RegisterScenes();
    }
    void TearDown() override {
        unsetenv("HAMFALL_HELP_GALLERY");
        WorldTest::TearDown();
        engine::Screen::SetSize(1920, 1080);
        store.reset();
    }
    // The scene at that size, run long enough for panels to finish growing in.
    static void Load(const std::string& scene, int width, int height) {
        engine::Screen::SetSize(width, height);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene));
        for (int i = 0; i < 120; ++i) engine::World::Get().Step(1.0 / 40);
    }
    static void ExpectReadable(const std::string& root, const std::string& where) {
        const engine::GameObject* o = engine::GameObject::Find(root);
        if (!o) o = engine::GameObject::Find(root + "(Clone)");
        ASSERT_NE(o, nullptr) << root << " on " << where;
        const testing::OnScreenSizes sizes = testing::OnScreenSizes::Of(*o);
        for (const auto& t : sizes.texts)
            EXPECT_GE(t.pixels, kMinTextPixels) << t.path << " \"" << t.text << "\" on " << where;
        for (const auto& c : sizes.controls) EXPECT_GE(c.pixels, kMinControlPixels) << c.path << " on " << where;
    }

    std::unique_ptr<testing::TempStore> store;
};

TEST_F(OnScreenSizesTest, DayControlsAndItsPanelsReadAndTakeAFingerOnASmallScreen) {
    struct Screen {
        const char* scene;
        const char* panel;  // shown by the help gallery; null for the day itself
        std::vector<const char*> roots;
    };
    const std::vector<Screen> screens = {
        {"_ingame", nullptr, {"ArrowButtonContainer", "ArrowShop", "ButtonPause", "ScoreLabel"}},
        {"_helpgallery", "ArrowShopPanel", {"ArrowShopPanel"}},
        {"_helpgallery", "PausePanel", {"PausePanel"}},
        {"_helpgallery", "OptionsPanel", {"OptionsPanel"}},
    };
    for (const Screen& s : screens) {
        const std::string where = s.panel ? s.panel : s.scene;
        if (s.panel) setenv("HAMFALL_HELP_GALLERY", s.panel, 1);
        Load(s.scene, 800, 480);
        for (const char* root : s.roots) ExpectReadable(root, where + " at 800x480");
    }
}

}  // namespace
}  // namespace hamfall
