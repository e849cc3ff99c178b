// Art is copied to the screen at the size it was rasterised at, on whole pixels, and what has no
// transparent pixel is copied without blending; the device's statistics of a frame say so.
#include "app/Scenes.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Graphics.h"
#include "engine/Picture.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SlicedSprite.h"
#include "engine/SpriteCollection.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "support/SmallScreen.h"
#include "support/TempStore.h"
#include "support/TestFolder.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// `w` × `h` pixels of one colour, `transparentPixels` of them (from the first) fully clear.
RgbaPixels Filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, int transparentPixels = 0) {
    RgbaPixels p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        std::uint8_t* q = &p.rgba[static_cast<std::size_t>(i) * 4];
        q[0] = r;
        q[1] = g;
        q[2] = b;
        q[3] = i < transparentPixels ? 0 : 255;
    }
    return p;
}

class OneToOneDrawingTest : public hamfall::testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        screen = std::make_unique<hamfall::testing::SmallScreen>();  // one pixel a world unit
        ASSERT_TRUE(screen->Opened());
    }
    void TearDown() override {
        screen.reset();
        WorldTest::TearDown();
    }
    Picture* AddPicture(const char* name, Vector3 at, RgbaPixels pixels) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(at);
        auto* p = o->AddComponent<Picture>();
        p->size = {static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
        p->SetPixels(std::move(pixels));
        return p;
    }

    std::unique_ptr<hamfall::testing::SmallScreen> screen;
};

TEST_F(OneToOneDrawingTest, OnlyWhatHasTransparencyOrIsTintedTranslucentIsBlended) {
    struct Case {
        const char* name;
        int transparentPixels;
        float tintAlpha;
        bool blended;
    };
    const Case cases[] = {
        {"opaque", 0, 1, false},
        {"opaque, drawn half see-through", 0, 0.5f, true},
        {"one clear pixel", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        hamfall::testing::SmallScreen::AddCamera();
        Picture* p = AddPicture("Layer", {100, 75, 0}, Filled(20, 20, 200, 40, 10, c.transparentPixels));
        p->SetColor({1, 1, 1, c.tintAlpha});
        screen->Draw();
        const DrawStats& stats = Graphics::LastFrameStats();
        EXPECT_EQ(stats.draws, 1);
        EXPECT_EQ(stats.blended, c.blended ? 1 : 0);
        // Over the white background: the colour itself, or halfway to white.
        const auto at = screen->At(100, 75);
        if (c.tintAlpha == 1) {
            EXPECT_EQ(at, (hamfall::testing::SmallScreen::Rgb{200, 40, 10}));
        } else {
            EXPECT_NEAR(at[0], 228, 2);
            EXPECT_NEAR(at[1], 148, 2);
        }
    }
}

TEST_F(OneToOneDrawingTest, AnImageAtItsOwnSizeLandsOnWholePixelsAndAScaledOneIsCountedByName) {
    // 20 pixels centred between pixel edges: snapped, not spread over 21 columns.
    AddPicture("Crisp", {50.3f, 75.4f, 0}, Filled(20, 20, 0, 0, 0));
    GameObject* grown = &AddPicture("Grown", {150, 75, 0}, Filled(10, 10, 0, 0, 0))->GetGameObject();
    grown->GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    screen->Draw();
    const DrawStats& stats = Graphics::LastFrameStats();
    EXPECT_EQ(stats.draws, 2);
    EXPECT_EQ(stats.stretched, 1);
    EXPECT_EQ(stats.stretchedBy, std::vector<std::string>{"Grown"});
    int columns = 0;
    for (int x = 30; x < 72; ++x)
        columns += screen->At(static_cast<float>(x), 75) == hamfall::testing::SmallScreen::Rgb{0, 0, 0};
    EXPECT_EQ(columns, 20);
    // Nothing half-covered at its edges: every pixel is the art's or the background's.
    for (int x = 30; x < 72; ++x) {
        const auto c = screen->At(static_cast<float>(x), 75);
        EXPECT_TRUE(c[0] == 0 || c[0] == 255) << "x " << x << " is " << c[0];
    }
}

// A panel's corners keep their pixels in a scaled panel too; only its edges and middle stretch,
// and the parts still meet without a gap.
TEST_F(OneToOneDrawingTest, ASlicedSpritesCornersAreCopiedOneToOneAtAnyScale) {
    for (const float scale : {1.0f, 0.8f, 1.3f}) {
        SCOPED_TRACE(scale);
        World::Reset();
        hamfall::testing::SmallScreen::AddCamera();
        GameObject* o = GameObject::Create("Panel");
        o->GetTransform().SetPosition({100.4f, 75.3f, 0});
        o->GetTransform().SetLocalScale({scale, scale, 1});
        auto* panel = o->AddComponent<SlicedSprite>();
        panel->SetSprite("testsprites", "red_square");
        panel->dimensions = {120, 90};
        panel->borderLeft = panel->borderRight = panel->borderTop = panel->borderBottom = 20;
        screen->Draw();
        const DrawStats& stats = Graphics::LastFrameStats();
        EXPECT_EQ(stats.draws, 9);
        EXPECT_EQ(stats.stretched, 5) << "four edges and the middle, never a corner";
        for (float x = 100 - 55 * scale; x < 100 + 55 * scale; x += 1)
            EXPECT_EQ(screen->At(x, 75), (hamfall::testing::SmallScreen::Rgb{255, 0, 0})) << "x " << x;
    }
}

// The game's own scene, drawn as a window would draw it: no static art may be stretched.
class InGameDrawingTest : public hamfall::testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        store = std::make_unique<hamfall::testing::TempStore>("hamfall-onetoone");
        cache = hamfall::testing::MakeTestFolder("hamfall-onetoone-cache");
        GamePaths::SetCacheDir(cache.string());
        SpriteCollection::UnloadAll();
        hamfall::RegisterScenes();
    }
    void TearDown() override {
        Graphics::Close();
        SpriteCollection::UnloadAll();
        WorldTest::TearDown();
        Screen::SetSize(1920, 1080);
        store.reset();
    }

    std::unique_ptr<hamfall::testing::TempStore> store;
    std::filesystem::path cache;
};

TEST_F(InGameDrawingTest, NoStaticArtIsDrawnStretched) {
    // What turns or grows as it moves is stretched by its nature: the gun's parts follow the aim,
    // the birds tilt as they fly, the flag waves, the washing line swings, the smoke puffs grow.
    // The wipe's mask is made at a quarter of the screen on purpose. Texts are still rasterised
    // at their unscaled size: the ammo count and the score plate's text are scaled.
    const std::set<std::string> moving = {"PictureGunArrow",
                                          "PictureGunBody",
                                          "PictureGunHandle",
                                          "Bird1",
                                          "Bird2",
                                          "Bird3",
                                          "Flag",
                                          "WashingLine",
                                          "Smoke1Puff",
                                          "Smoke2Puff",
                                          "Smoke3Puff",
                                          "SmokeLeftPuff",
                                          "SmokeRightPuff",
                                          "BlackMask(Clone)",
                                          "Label",
                                          "Text"};
    // A player past the first day's help, so the frame is the game's own.
    for (const char* key : {hamfall::PrefKeys::veryFirstRun, hamfall::PrefKeys::gunPractice,
                            hamfall::PrefKeys::fluffyPractice, hamfall::PrefKeys::arrowShopOnDay2})
        PlayerPrefs::SetInt(key, 1);
    for (const char* panel : hamfall::PrefKeys::helpPanels) PlayerPrefs::SetInt(panel, 1);
    for (const auto& [width, height] : {std::pair{800, 480}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        World::Reset();
        Screen::SetSize(width, height);
        ASSERT_TRUE(Graphics::OpenOffscreen());
        ASSERT_TRUE(SceneManager::LoadSceneNow("_ingame"));
        World::Get().Step(1.0 / 40);
        ASSERT_NE(hamfall::GameManager::GetInstance(), nullptr);
        hamfall::GameManager::GetInstance()->StartTheDay();
        // The day's opening moves settle first; then every frame is drawn, as a window would.
        for (int frame = 0; frame < 40; ++frame) World::Get().Step(1.0 / 40);
        std::map<std::string, int> stretched;
        int draws = 0;
        for (int frame = 0; frame < 12; ++frame) {
            World::Get().Step(1.0 / 40);
            Graphics::DrawFrame();
            const DrawStats& stats = Graphics::LastFrameStats();
            draws += stats.draws;
            for (const std::string& who : stats.stretchedBy)
                if (!moving.contains(who)) ++stretched[who];
        }
        EXPECT_GT(draws, 12 * 20) << "the scene drew next to nothing";
        for (const auto& [who, times] : stretched) ADD_FAILURE() << who << " was drawn stretched " << times << " times";
    }
}

}  // namespace
}  // namespace engine
