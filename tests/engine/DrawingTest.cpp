// The sprite and text toolkit through the software device: what ends up in the pixels.
#include "engine/AnimatedSprite.h"
#include "engine/Camera.h"
#include "engine/CutoffMesh.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Graphics.h"
#include "engine/NumberFormat.h"
#include "engine/Screen.h"
#include "engine/SlicedSprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "engine/TextLabel.h"
#include "support/SmallScreen.h"
#include "support/TestFolder.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << '(' << c.r << ',' << c.g << ',' << c.b << ')';
}

// The base sets up the world, and a small screen is opened on top of it. At draws lazily: the
// first reading draws a frame and later ones read that same frame, so a test that changes the
// scene has to call Redraw before it reads again, or it sees the old pixels.
class DrawingTest : public hamfall::testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Opened after the base set-up and released before the base tear-down. A failed open is
        // fatal, and GoogleTest then skips the test body.
        screen = std::make_unique<hamfall::testing::SmallScreen>();
        ASSERT_TRUE(screen->Opened());
    }
    void TearDown() override {
        screen.reset();
        WorldTest::TearDown();
    }

    // The one name serves as both the object's and the sprite's. The position is the sprite's
    // centre, and z is its depth: a smaller z is nearer.
    Sprite* AddSprite(const char* name, Vector3 at) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(at);
        auto* s = o->AddComponent<Sprite>();
        s->SetSprite("testsprites", name);
        return s;
    }

    // The colour at a world point (y up), drawing a frame first when anything may have changed.
    Rgb At(float x, float y) {
        if (!drawn) {
            screen->Draw();
            drawn = true;
        }
        const auto c = screen->At(x, y);
        return {c[0], c[1], c[2]};
    }
    void Redraw() { drawn = false; }

    std::unique_ptr<hamfall::testing::SmallScreen> screen;
    bool drawn = false;
};

TEST_F(DrawingTest, SpriteIdsFollowTheSortedFileNamesAndUnknownNamesGiveMinusOne) {
    SpriteCollection* c = SpriteCollection::Get("testsprites");
    ASSERT_NE(c, nullptr);
    // broken.svg is not art: it is left out, and the others keep sorted ids.
    EXPECT_EQ(c->Count(), 3);
    EXPECT_EQ(c->GetSpriteIdByName("blue_square"), 0);
    EXPECT_EQ(c->GetSpriteIdByName("red_square"), 1);
    EXPECT_EQ(c->GetSpriteIdByName("wide_bar"), 2);
    EXPECT_EQ(c->GetSpriteIdByName(""), -1);
    EXPECT_EQ(c->GetSpriteIdByName("broken"), -1);
    EXPECT_EQ(c->GetSpriteIdByName("no_such_sprite"), -1);
    EXPECT_EQ(c->Sprite(2)->size, (Vector2{200, 50}));
    EXPECT_EQ(c->Sprite(3), nullptr);
    EXPECT_EQ(SpriteCollection::Get("no_such_collection"), nullptr);
}

TEST_F(DrawingTest, NearerSpritesCoverFartherOnesAndEqualDepthsGoInCreationOrder) {
    AddSprite("red_square", {80, 75, 10});
    AddSprite("blue_square", {120, 75, 5});  // nearer: on top where they overlap
    // At x 100 both squares overlap; at x 40 only the red one reaches; (195, 140) is outside both,
    // so the white background shows.
    EXPECT_EQ(At(100, 75), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(40, 75), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(195, 140), (Rgb{255, 255, 255}));

    // The same depth: the one made later is drawn later, over the other.
    World::Reset();
    // The world was just emptied, so it needs a camera again before the next frame. Red is now
    // made last, where blue was before.
    hamfall::testing::SmallScreen::AddCamera();
    AddSprite("blue_square", {80, 75, 0});
    AddSprite("red_square", {120, 75, 0});
    Redraw();
    EXPECT_EQ(At(100, 75), (Rgb{255, 0, 0}));
}

TEST_F(DrawingTest, ColourScaleTurnAndMirrorApply) {
    Sprite* bar = AddSprite("wide_bar", {100, 75, 0});  // green left half, yellow right half
    EXPECT_EQ(At(60, 75), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(140, 75), (Rgb{255, 255, 0}));

    bar->flipX = true;
    Redraw();
    EXPECT_EQ(At(60, 75), (Rgb{255, 255, 0}));

    bar->flipX = false;
    bar->GetTransform().SetLocalEulerAngles({0, 0, 180});  // a half turn swaps the halves too
    Redraw();
    EXPECT_EQ(At(60, 75), (Rgb{255, 255, 0}));

    bar->GetTransform().SetLocalEulerAngles({0, 0, 0});
    bar->GetTransform().SetLocalScale({0.5f, 1, 1});
    bar->SetColor({1, 1, 1, 0});  // invisible
    Redraw();
    // At half scale the bar spans x 50 to 150, so 60 is still inside it: white here means that
    // zero alpha hid it, not that the point lies beside it.
    EXPECT_EQ(At(60, 75), (Rgb{255, 255, 255}));
    bar->SetColor({1, 0, 0, 1});  // yellow × red = red; half as wide: x 50..150
    Redraw();
    // Read on the yellow side because the tint multiplies channel by channel: (1,1,0) × (1,0,0)
    // leaves red, while the green side, (0,1,0) × (1,0,0), would come out black.
    EXPECT_EQ(At(140, 75), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(40, 75), (Rgb{255, 255, 255}));
}

// The panel spans x 10 to 190 and y 25 to 125, and its borders take x 10 to 30 and 170 to 190.
// Unstretched, the 50-high bar would reach only y 50 to 100, so colour at y 30 and 120 shows that
// the height was stretched too.
TEST_F(DrawingTest, SlicedSpriteStretchesToItsDimensions) {
    GameObject* o = GameObject::Create("Panel");
    o->GetTransform().SetPosition({100, 75, 0});
    auto* s = o->AddComponent<SlicedSprite>();
    s->SetSprite("testsprites", "wide_bar");
    s->dimensions = {180, 100};
    s->borderLeft = s->borderRight = 20;
    EXPECT_EQ(At(15, 30), (Rgb{0, 255, 0}));      // left border, bottom row
    EXPECT_EQ(At(185, 120), (Rgb{255, 255, 0}));  // right border, top row
    EXPECT_EQ(At(5, 75), (Rgb{255, 255, 255}));   // outside its 180 units
}

// Position and size are fractional so that the joints fall between whole units: the left edge is
// 100.3 - 86.85 = 13.45, and with a border of 23 the first joint is at 36.45. The two loops walk a
// row and a column across the joints, where a gap would let the white background through. They
// stop short of the outer edges, 13.45 to 187.15 and 24.95 to 126.25.
TEST_F(DrawingTest, SlicedSpritePartsMeetWithoutSeams) {
    GameObject* o = GameObject::Create("Panel");
    o->GetTransform().SetPosition({100.3f, 75.6f, 0});
    auto* s = o->AddComponent<SlicedSprite>();
    s->SetSprite("testsprites", "red_square");
    s->dimensions = {173.7f, 101.3f};
    s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = 23;
    for (float x = 16; x < 185; x += 1) EXPECT_EQ(At(x, 75), (Rgb{255, 0, 0})) << "x " << x;
    for (float y = 28; y < 124; y += 1) EXPECT_EQ(At(100, y), (Rgb{255, 0, 0})) << "y " << y;
}

TEST_F(DrawingTest, RasterCacheIsUsedAndADamagedEntryIsMadeAgain) {
    AddSprite("red_square", {100, 75, 0});
    const fs::path dir = screen->CacheDir() / "sprites";
    ASSERT_TRUE(fs::is_directory(dir));
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
    std::erase_if(files, [](const fs::path& f) { return f.extension() != ".px"; });
    ASSERT_EQ(files.size(), 3u);  // every sprite of the collection, rasterised as it loaded

    // Seven bytes replace each entry. They are met only if the collection is loaded again, hence
    // the unload next; the file sizes checked at the end, over 100 bytes, show that the entries
    // were written anew and not just passed over.
    for (const fs::path& f : files) std::ofstream(f, std::ios::trunc) << "garbage";
    SpriteCollection::UnloadAll();
    World::Reset();
    hamfall::testing::SmallScreen::AddCamera();
    AddSprite("red_square", {100, 75, 0});
    EXPECT_EQ(At(100, 75), (Rgb{255, 0, 0}));
    for (const fs::path& f : files) EXPECT_GT(fs::file_size(f), 100u) << f;
}

// A size read back from the cache is the size the file gave, to the last bit: a rounded one
// would lay out (and so play) a run with a warm cache unlike the run that filled it.
TEST_F(DrawingTest, ASpritesSizeFromTheCacheIsTheSizeFromItsFile) {
    const fs::path root = hamfall::testing::MakeTestFolder("hamfall-fractional-sprites");
    fs::create_directories(root / "assets" / "fractional");
    const auto svg = [&](const char* name, const char* w, const char* h) {
        std::ofstream(root / "assets" / "fractional" / name)
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 "
            << w << " " << h << "\"><rect width=\"" << w << "\" height=\"" << h << "\" fill=\"#ff0000\"/></svg>";
    };
    // Sizes next to a round number: 17.0000019073486 and 99.9999923706055 are the floats beside 17
    // and 100, so a cache that kept six digits would give back 17 and 100, and the exact
    // comparisons below would fail.
    svg("a.svg", "3.14159274101257", "0.123456789");
    svg("b.svg", "17.0000019073486", "99.9999923706055");
    GamePaths::SetRoot(root.string());
    std::vector<Vector2> fromFiles;
    for (int i = 0; i < 2; ++i) fromFiles.push_back(SpriteCollection::Get("fractional")->Sprite(i)->size);
    EXPECT_EQ(fromFiles[0].x, 3.14159274101257f);
    // Drops the sprites in memory but leaves the cache on disk, so the next Get takes the sizes
    // from there.
    SpriteCollection::UnloadAll();
    for (int i = 0; i < 2; ++i) {
        const Vector2 cached = SpriteCollection::Get("fractional")->Sprite(i)->size;
        EXPECT_EQ(cached.x, fromFiles[static_cast<std::size_t>(i)].x) << i;
        EXPECT_EQ(cached.y, fromFiles[static_cast<std::size_t>(i)].y) << i;
    }
    SpriteCollection::UnloadAll();
    fs::remove_all(root);
}

TEST_F(DrawingTest, StyleCodesAreNeverDrawnAndColourTheTextAfterThem) {
    auto label = [&](const char* text, float x) {
        GameObject* o = GameObject::Create("Label");
        o->GetTransform().SetPosition({x, 75, 0});
        auto* t = o->AddComponent<TextLabel>();
        t->size = 400;  // large enough to measure at this small raster scale
        t->SetText(text);
        t->Commit();
        return t;
    };
    TextLabel* plain = label("ABC", 50);
    TextLabel* styled = label("^1A^3BC", 150);
    // The last caret has no digit after it, so it is no code and stays in the text.
    EXPECT_EQ(TextLabel::StripStyleCodes("^1A^3BC^"), "ABC^");
    EXPECT_GT(plain->RenderedSize().x, 0);
    // Styled runs carry an outline, so allow its width, but no room for two more glyphs.
    EXPECT_NEAR(styled->RenderedSize().x, plain->RenderedSize().x, plain->RenderedSize().x * 0.2f);
    TextLabel* codesOnly = label("^5", 100);
    EXPECT_EQ(codesOnly->RenderedSize().x, 0);
}

TEST_F(DrawingTest, CapitalsAreDrawnWhileTheTextKeepsItsCase) {
    auto label = [](const char* text, bool capitals) {
        auto* t = GameObject::Create("Label")->AddComponent<TextLabel>();
        t->size = 100;
        t->capitals = capitals;
        t->SetText(text);
        t->Commit();
        return t;
    };
    // Three labels tell the look from the text: the one with mixed case and capitals on must be as
    // wide as the one typed in upper case, and the lower-case one must differ, or equal widths
    // would prove nothing.
    TextLabel* upper = label("^1STATS FOR 1/40", false);
    TextLabel* shown = label("^1stats FOR 1/40", true);
    TextLabel* lower = label("^1stats for 1/40", false);
    EXPECT_EQ(shown->Text(), "^1stats FOR 1/40");
    EXPECT_FLOAT_EQ(shown->RenderedSize().x, upper->RenderedSize().x);
    EXPECT_NE(lower->RenderedSize().x, upper->RenderedSize().x);
    // Turning the look off draws the text's own case again.
    lower->capitals = true;
    lower->Commit();
    EXPECT_FLOAT_EQ(lower->RenderedSize().x, upper->RenderedSize().x);
}

// Layout fits by a text's measure, so a run that draws must measure as one that does not: the
// measure needs no device, stays the same with one, and agrees with the drawn size.
TEST_F(DrawingTest, ATextsMeasureNeedsNoDeviceAndAgreesWithItsDrawing) {
    auto* t = GameObject::Create("Label")->AddComponent<TextLabel>();
    t->size = 400;
    t->outlineWidth = 30;
    t->SetText("Clean Sweep\nDay 2");
    // Taken before any Commit, so there is no drawing of this text yet that the measure could lean
    // on. With and without a device the two measures must be exactly equal, while the drawn size
    // may be 5 percent off: a measure of 200 allows 190 to 210.
    const Vector2 drawnScreen = t->MeasuredSize();
    Graphics::Close();
    const Vector2 noDevice = t->MeasuredSize();
    EXPECT_GT(noDevice.x, 0);
    EXPECT_GT(noDevice.y, 0);
    EXPECT_EQ(noDevice.x, drawnScreen.x);
    EXPECT_EQ(noDevice.y, drawnScreen.y);
    ASSERT_TRUE(Graphics::OpenOffscreen());
    t->Commit();
    EXPECT_NEAR(t->RenderedSize().x, noDevice.x, noDevice.x * 0.05f);
    EXPECT_NEAR(t->RenderedSize().y, noDevice.y, noDevice.y * 0.05f);
    t->SetText("^5");
    EXPECT_EQ(t->MeasuredSize().x, 0) << "style codes alone measure nothing";
}

TEST_F(DrawingTest, AnimatedSpriteRaisesFrameEventsAndStopsOnTheLastFrameOfAOnceClip) {
    GameObject* o = GameObject::Create("Blinker");
    auto* a = o->AddComponent<AnimatedSprite>();
    a->SetSprite("testsprites", "red_square");
    a->defaultClip = "flash";
    std::vector<std::string> events;
    int completed = 0;
    a->animationEventTriggered = [&](AnimatedSprite&, const AnimationClip& clip, int frame) {
        events.push_back(clip.frames[static_cast<std::size_t>(frame)].eventText);
    };
    a->animationCompleted = [&](AnimatedSprite&, const AnimationClip&) { ++completed; };
    const SpriteCollection* c = SpriteCollection::Get("testsprites");
    // Step by step: 0.05 s starts the clip, 0.1 s more moves it on to the blue frame and raises
    // that frame's event once, and another ten steps run past the end. The once clip then rests on
    // frame 2, its last, and reports completion a single time.
    World::Get().Step(0.05);  // starts on frame 0
    EXPECT_EQ(a->SpriteId(), c->GetSpriteIdByName("red_square"));
    World::Get().Step(0.1);
    EXPECT_EQ(a->SpriteId(), c->GetSpriteIdByName("blue_square"));
    EXPECT_EQ(events, std::vector<std::string>{"blue"});
    for (int i = 0; i < 10; ++i) World::Get().Step(0.1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(a->CurrentFrame(), 2);
    EXPECT_FALSE(a->Play("no_such_clip"));
    EXPECT_TRUE(a->Play("spin"));
    EXPECT_TRUE(a->IsPlaying("spin"));
}

struct CutoffCase {
    float cutoff;
    float minDrawn, maxDrawn;  // share of the screen covered
};

class CutoffMeshDraw : public DrawingTest, public ::testing::WithParamInterface<std::tuple<std::string, CutoffCase>> {};

// Each name in PatternNames is run with three cutoffs: at 1 nothing is drawn, at 0 the whole
// screen, and at 0.5 between 5 and 95 percent, which shows that the pattern has values on both
// sides of the middle.
TEST_P(CutoffMeshDraw, CoversMoreOfTheScreenAsTheCutoffFalls) {
    const auto& [pattern, c] = GetParam();
    GameObject* o = GameObject::Create("BlackMask");
    auto* mask = o->AddComponent<CutoffMesh>();
    mask->SetPattern(pattern);
    mask->GetMaterial().SetFloat("_Cutoff", c.cutoff);
    screen->Draw();
    const RgbaPixels& px = screen->Pixels();
    std::size_t black = 0;
    // Counts one per pixel, four bytes apart, by its red byte alone: the background is white, so
    // red is 0 just where the black mask was drawn.
    for (std::size_t i = 0; i < px.rgba.size(); i += 4) black += px.rgba[i] == 0;
    const float share = static_cast<float>(black) / static_cast<float>(px.width * px.height);
    EXPECT_GE(share, c.minDrawn);
    EXPECT_LE(share, c.maxDrawn);
}

INSTANTIATE_TEST_SUITE_P(EveryPattern, CutoffMeshDraw,
                         ::testing::Combine(::testing::ValuesIn(CutoffMesh::PatternNames()),
                                            ::testing::Values(CutoffCase{1, 0, 0}, CutoffCase{0.5f, 0.05f, 0.95f},
                                                              CutoffCase{0, 1, 1})));

// The bound is inclusive: a value equal to the cutoff is drawn, so cutoff 0 draws even a value of
// 0.
TEST(CutoffRule, APixelIsDrawnWhenItsValueReachesTheCutoff) {
    EXPECT_TRUE(CutoffMesh::IsDrawn(0.5f, 0.5f));
    EXPECT_FALSE(CutoffMesh::IsDrawn(0.49f, 0.5f));
    EXPECT_TRUE(CutoffMesh::IsDrawn(0, 0));
    // Without a pattern the veil is everywhere.
    EXPECT_EQ(CutoffMesh::PatternValue("", 0.3f, 0.3f, 0.75f), 1);
}

struct NumberCase {
    double value;
    const char* format;
    const char* text;
};

class NumberFormats : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormats, ShowAsTheLabelsNeed) {
    EXPECT_EQ(FormatNumber(GetParam().value, GetParam().format), GetParam().text);
}

// N groups by thousands, and the digit after N or F sets the decimals. A row of zeros is a least
// width that does not cut: nine digits stay nine under eight zeros. A value that rounds to zero
// loses its minus, so -0.001 gives 0.00.
INSTANTIATE_TEST_SUITE_P(Labels, NumberFormats,
                         ::testing::Values(NumberCase{1234567, "N0", "1,234,567"}, NumberCase{999, "N0", "999"},
                                           NumberCase{1000, "N0", "1,000"}, NumberCase{-1234, "N0", "-1,234"},
                                           NumberCase{1234.5, "N2", "1,234.50"}, NumberCase{42, "00000000", "00000042"},
                                           NumberCase{123456789, "00000000", "123456789"},
                                           NumberCase{3.14159, "F2", "3.14"}, NumberCase{-0.001, "F2", "0.00"},
                                           NumberCase{7, "D3", "007"}));

}  // namespace
}  // namespace engine
