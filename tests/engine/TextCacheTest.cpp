// Labels share rendered text and fonts: what is shared must look exactly like what is made anew.
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/TextImageCache.h"
#include "engine/TextLabel.h"
#include "support/SmallScreen.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Look {
    const char* name;
    std::string text;
    const char* font;
    float size, outlineWidth;
    TextAlignment alignment;
    bool capitals;
};

const std::vector<Look>& Looks() {
    static const std::vector<Look> looks = {
        {"plain", "Day 12", "body", 300, 0, TextAlignment::Center, false},
        {"outlined", "BUY 10", "display", 300, 30, TextAlignment::Center, false},
        {"thin outline, same face size", "BUY 10", "display", 300, 10, TextAlignment::Center, false},
        {"styled lines", "^0Gold 250\n^1ice ^3pink", "display", 260, 0, TextAlignment::Right, false},
        {"capitals", "free coins", "regular", 280, 20, TextAlignment::Left, true},
    };
    return looks;
}

class TextCacheTest : public hamfall::testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        TextLabel::ResetShared();
        screen = std::make_unique<hamfall::testing::SmallScreen>();
        ASSERT_TRUE(screen->Opened());
    }
    void TearDown() override {
        screen.reset();
        TextLabel::ResetShared();
        WorldTest::TearDown();
    }

    static TextLabel* Make(const Look& l) {
        auto* t = GameObject::Create("Label")->AddComponent<TextLabel>();
        t->font = l.font;
        t->size = l.size;
        t->outlineWidth = l.outlineWidth;
        t->outlineColor = {0.29f, 0.17f, 0.1f, 1};
        t->alignment = l.alignment;
        t->capitals = l.capitals;
        t->SetText(l.text);
        t->Commit();
        return t;
    }

    static std::vector<std::uint8_t> Pixels(const TextLabel& t) {
        return t.RenderedImage() ? t.RenderedImage()->Pixels() : std::vector<std::uint8_t>{};
    }

    std::unique_ptr<hamfall::testing::SmallScreen> screen;
};

// Each look rendered first by fresh fonts with nothing kept, then after every look has warmed
// the shared faces (the same face size with other outlines among them), then from the cache.
TEST_F(TextCacheTest, SharedFontsAndCachedImagesGiveTheSamePixelsAsAFreshRendering) {
    std::vector<std::vector<std::uint8_t>> fresh;
    for (const Look& l : Looks()) {
        TextLabel::ResetShared();
        TextImageCache::SetBudget(0);
        const TextLabel* t = Make(l);
        fresh.push_back(Pixels(*t));
        ASSERT_FALSE(fresh.back().empty()) << l.name;
    }
    EXPECT_EQ(TextImageCache::Count(), 0u) << "a budget of nothing keeps nothing";

    TextImageCache::SetBudget(TextImageCache::kDefaultBudget);
    std::vector<const TextLabel*> first;
    for (const Look& l : Looks()) first.push_back(Make(l));
    for (std::size_t i = 0; i < Looks().size(); ++i) {
        const Look& l = Looks()[i];
        EXPECT_EQ(Pixels(*first[i]), fresh[i]) << l.name << ": warm fonts";
        const TextLabel* again = Make(l);
        EXPECT_EQ(again->RenderedImage(), first[i]->RenderedImage()) << l.name << ": rendered once";
        EXPECT_EQ(again->RenderedSize().x, first[i]->RenderedSize().x) << l.name;
    }
    EXPECT_NE(first[1]->RenderedImage(), first[2]->RenderedImage()) << "outline widths differ";
}

// A label whose text, size, outline, case or a gradient it uses changed is rendered anew; one
// that changed nothing keeps its image.
TEST_F(TextCacheTest, AChangedLookIsRenderedAnewAndAnUnchangedOneIsNot) {
    const Look base{"base", "^0250", "display", 300, 20, TextAlignment::Center, false};
    TextLabel* t = Make(base);
    const TextLabel* twin = Make(base);
    const std::vector<std::uint8_t> before = Pixels(*t);
    const Image* image = t->RenderedImage();
    t->Commit();
    EXPECT_EQ(t->RenderedImage(), image);

    struct Change {
        const char* name;
        const char* startText;  // the label's own outline shows on plain-coloured text only
        void (*apply)(TextLabel&);
    };
    const Change changes[] = {
        {"text", "^0250", [](TextLabel& l) { l.SetText("^0350"); }},
        {"size", "^0250", [](TextLabel& l) { l.size = 240; }},
        {"outline width", "250", [](TextLabel& l) { l.outlineWidth = 10; }},
        {"outline colour", "250", [](TextLabel& l) { l.outlineColor = Color::Black(); }},
        {"capitals", "^0abc", [](TextLabel& l) { l.capitals = true; }},
    };
    for (const Change& c : changes) {
        t = Make(base);
        t->SetText(c.startText);
        t->Commit();
        const std::vector<std::uint8_t> was = Pixels(*t);
        c.apply(*t);
        t->Commit();
        EXPECT_NE(Pixels(*t), was) << c.name;
    }

    // The gradients are shared by every label: a changed one is not served from the cache.
    TextLabel::Styles()[0].top = Color::Black();
    const TextLabel* restyled = Make(base);
    EXPECT_NE(Pixels(*restyled), before);
    EXPECT_EQ(Pixels(*twin), before) << "a label already made keeps its look";
}

// The cache holds at most its budget of pixel bytes, least recently used out first; a label
// keeps its image after the cache lets it go, and the process reset empties it.
TEST_F(TextCacheTest, TheCacheIsBoundedByBytesAndEmptiedWithTheProcessState) {
    auto image = [](int w) { return std::make_shared<Image>(w, 10, std::vector<std::uint8_t>(w * 40u, 7)); };
    TextImageCache::SetBudget(3 * 4000);  // three images of 100 × 10
    TextImageCache::Store("a", image(100));
    TextImageCache::Store("b", image(100));
    TextImageCache::Store("c", image(100));
    ASSERT_NE(TextImageCache::Find("a"), nullptr);  // now the most recently used
    TextImageCache::Store("d", image(100));
    EXPECT_EQ(TextImageCache::Find("b"), nullptr);
    EXPECT_NE(TextImageCache::Find("a"), nullptr);
    EXPECT_NE(TextImageCache::Find("c"), nullptr);
    EXPECT_EQ(TextImageCache::Bytes(), 12000u);
    TextImageCache::Store("huge", image(1000));
    EXPECT_EQ(TextImageCache::Find("huge"), nullptr) << "larger than the whole budget";
    EXPECT_LE(TextImageCache::Bytes(), 12000u);

    TextImageCache::SetBudget(TextImageCache::kDefaultBudget);
    const TextLabel* kept = Make(Looks()[1]);
    const std::vector<std::uint8_t> pixels = Pixels(*kept);
    TextImageCache::SetBudget(0);
    EXPECT_EQ(TextImageCache::Count(), 0u);
    EXPECT_EQ(Pixels(*kept), pixels);

    TextImageCache::SetBudget(TextImageCache::kDefaultBudget);
    const TextLabel* before = Make(Looks()[0]);
    EXPECT_GT(TextImageCache::Count(), 0u);
    Graphics::Close();
    ASSERT_TRUE(Graphics::OpenOffscreen());
    EXPECT_NE(Make(Looks()[0])->RenderedImage(), before->RenderedImage()) << "a new device, new images";
    EXPECT_EQ(TextImageCache::Count(), 1u);
    TextImageCache::SetBudget(1);
    screen.reset();
    ResetProcessState();
    EXPECT_EQ(TextImageCache::Count(), 0u);
    TextImageCache::Store("a", image(100));
    EXPECT_NE(TextImageCache::Find("a"), nullptr) << "the default budget is back";
}

// A font that cannot be read is said once, and its labels are drawn in the fallback font.
TEST_F(TextCacheTest, AnUnreadableFontIsSaidOnceAndFallsBack) {
    LogCapture log;
    Look bad{"bad", "BUY 10", "/no/such/font.ttf", 200, 20, TextAlignment::Center, false};
    EXPECT_NE(Make(bad)->RenderedImage(), nullptr);
    bad.size = 220;
    bad.text = "250";
    EXPECT_NE(Make(bad)->RenderedImage(), nullptr);
    int said = 0;
    for (const LogLine& line : log.Lines()) said += line.text.find("'/no/such/font.ttf'") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Cannot open the font '/no/such/font.ttf' (/no/such/font.ttf): cannot "
                             "read the file; using the fallback font"));
}

}  // namespace
}  // namespace engine
