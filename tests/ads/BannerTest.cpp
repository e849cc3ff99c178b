// Banners: the unit from the configuration, the master switch, positions, scene loads, retries.

#include "ads/AdManager.h"
#include "ads/AdmobBanner.h"
#include "ads/AdsFixture.h"
#include "ads/BannerView.h"
#include "ads/HouseBannerStrip.h"
#include "ads/MobileAdsSdk.h"
#include "ads/ScreenRect.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

#include <gtest/gtest.h>

namespace hamfall::testing {
namespace {

using ads::AdManager;
using ads::AdmobBanner;
using ads::BannerPosition;
using ads::MobileAdsSdk;

AdmobBanner* MakeBanner(const std::string& name, bool persistent = false,
                        BannerPosition position = BannerPosition::Top) {
    // The scope stays open until the function returns, so the fields below are set within it.
    engine::World::BuildScope scope;
    auto* b = engine::GameObject::Create(name)->AddComponent<AdmobBanner>();
    b->dontDestroyOnLoad = persistent;
    b->adPosition = position;
    return b;
}

TEST(BannerCodes, PositionsAndSizesMapToTheSdksOwn) {
    // The last entry is a value outside the named positions: it falls back to 0, the code of Top.
    const std::pair<BannerPosition, int> codes[] = {
        {BannerPosition::Bottom, 1},   {BannerPosition::BottomLeft, 4},    {BannerPosition::BottomRight, 5},
        {BannerPosition::Center, 6},   {BannerPosition::Top, 0},           {BannerPosition::TopLeft, 2},
        {BannerPosition::TopRight, 3}, {static_cast<BannerPosition>(9), 0}};
    for (const auto& [position, code] : codes) EXPECT_EQ(AdmobBanner::ConvertPosition(position), code);
    EXPECT_EQ(AdmobBanner::GetAdSize(ads::BannerType::Small), ads::AdSize::Banner());
    EXPECT_EQ(AdmobBanner::GetAdSize(ads::BannerType::Smart), ads::AdSize::SmartBanner());
    // An unknown size has no such fallback; the result tests as false.
    EXPECT_FALSE(AdmobBanner::GetAdSize(static_cast<ads::BannerType>(5)));
}

TEST_F(AdsTest, BannerBeforeTheConfigurationGetsItsUnitWhenItArrives) {
    MakeManager();
    AdmobBanner* b = MakeBanner("MenuBanner");
    Frames(1);
    // Without a configuration there is no unit to ask for, so the banner waits without a view.
    EXPECT_FALSE(b->banner);
    transport.Answer(200, ConfigJson({"admob"}, {"admob"}, 60, "menu-banner"));
    Frames(3);
    EXPECT_EQ(b->bannerID, "menu-banner");
    ASSERT_TRUE(b->banner);
    EXPECT_TRUE(b->banner->IsShown());
    EXPECT_EQ(RequestsOf("banner menu-banner"), 2);  // with the keyword, then without
    EXPECT_TRUE(log.Contains("Admob banner initialized!"));

    // One registered after it gets the unit at once.
    AdmobBanner* late = MakeBanner("Other");
    Frames(3);
    EXPECT_EQ(late->bannerID, "menu-banner");
    EXPECT_TRUE(late->banner && late->banner->IsShown());
}

TEST_F(AdsTest, SwitchingBannersOffDestroysEveryViewAndOnRequestsThemAgain) {
    ReadyManager();
    AdmobBanner* a = MakeBanner("A");
    AdmobBanner* b = MakeBanner("B");
    Frames(3);
    ASSERT_TRUE(a->banner && b->banner);
    AdmobBanner::SetBannersEnabled(false);
    // No frame is stepped in between: the switch destroys the views within the call. Switching on
    // also makes them within the call, but they show only once their loads have come in during the
    // next frames.
    EXPECT_FALSE(a->banner);
    EXPECT_FALSE(b->banner);
    AdmobBanner::SetBannersEnabled(true);
    ASSERT_TRUE(a->banner && b->banner);
    Frames(2);
    EXPECT_TRUE(a->banner->IsShown() && b->banner->IsShown());
    // A disabled banner has no view; enabled again it has one.
    b->SetEnabled(false);
    EXPECT_FALSE(b->banner);
    // A disabled banner also leaves the manager's list, so just A is counted here.
    EXPECT_EQ(AdManager::GetInstance()->banners.size(), 1u);
    b->SetEnabled(true);
    Frames(2);
    ASSERT_TRUE(b->banner);
    EXPECT_TRUE(b->banner->IsShown());
    // Ads switched off take the banners too.
    AdManager::SetAdsEnabled(false);
    EXPECT_FALSE(a->banner);
    EXPECT_FALSE(b->banner);
}

TEST_F(AdsTest, PositionWithoutAViewIsKeptForTheNextRequest) {
    engine::Screen::SetSize(800, 480);
    ReadyManager();
    AdmobBanner* b = MakeBanner("A");
    // No frame has run since the banner was made, so there is no view yet to move; the first
    // request has to pick the position up.
    b->SetPosition(BannerPosition::BottomLeft);
    Frames(3);
    ASSERT_TRUE(b->banner);
    EXPECT_EQ(b->banner->PositionCode(), 4);
    b->SetPosition(BannerPosition::TopRight);
    // With a view in place the change takes effect at once, without a new request or a frame.
    EXPECT_EQ(b->banner->PositionCode(), 3);
    // The strip is the SDK's size in pixels, in the chosen corner.
    auto* strip = MobileAdsSdk::Host()->GetComponentInChildren<ads::HouseBannerStrip>();
    ASSERT_TRUE(strip);
    float x = 0, y = 0, w = 0, h = 0;
    strip->Layout(x, y, w, h);
    const ads::ScreenRect screen = ads::ScreenRect::Current();
    // Layout gives world units, so dividing by the units per pixel gives back screen pixels.
    EXPECT_NEAR(w / screen.unitsPerPixel, 800, 0.5);  // the smart banner spans the screen
    EXPECT_NEAR(h / screen.unitsPerPixel, 50, 0.5);
    // y is the strip's centre, so half its height above it is the top edge, which must meet the
    // top of the screen for TopRight.
    EXPECT_NEAR(y + h / 2, screen.lowerLeft.y + screen.height, 0.5);
}

TEST_F(AdsTest, PersistentBannerSurvivesLoadsWithoutStacking) {
    // Each load builds both banners again, as a real scene would. The second load therefore makes
    // another MenuBanner beside the one that survived, and one of the two has to go.
    engine::SceneManager::Register("menu", [] {
        MakeBanner("MenuBanner", true);
        MakeBanner("Plain");
    });
    ReadyManager();
    engine::SceneManager::LoadSceneNow("menu");
    Frames(3);
    engine::SceneManager::LoadSceneNow("menu");
    Frames(3);
    std::vector<AdmobBanner*> persistent, plain;
    for (const auto& o : engine::World::Get().Objects()) {
        // Objects already destroyed may still be in the list and must not be counted as survivors.
        if (o->IsDestroyed()) continue;
        if (auto* b = o->GetComponent<AdmobBanner>()) (o->Name() == "MenuBanner" ? persistent : plain).push_back(b);
    }
    ASSERT_EQ(persistent.size(), 1u);
    EXPECT_TRUE(persistent[0]->banner && persistent[0]->banner->IsShown());
    // The plain banner of the first load went with its scene; this is the one that the second load
    // made.
    EXPECT_EQ(plain.size(), 1u);
    // One persistent and one plain banner: the manager holds on to none of those that were
    // destroyed.
    EXPECT_EQ(AdManager::GetInstance()->banners.size(), 2u);
    EXPECT_TRUE(log.Contains("Scene loaded, all banners destroyed."));
}

TEST_F(AdsTest, FailedBannerRetriesAfterTenSecondsWhileItLives) {
    ReadyManager();
    // Set after ReadyManager, so the manager's own first loads are through and the failure falls
    // to the banner.
    MobileAdsSdk::Config().nextLoads = {"No fill"};
    AdmobBanner* b = MakeBanner("A");
    Frames(3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Admob banner failed to load: No fill"));
    // A failed load leaves the view in place but not shown.
    EXPECT_FALSE(b->banner->IsShown());
    Seconds(9.5);
    // One attempt makes two requests, with the keyword and without it, so the count goes up in
    // twos: 2 for the first attempt, 4 after the retry.
    EXPECT_EQ(RequestsOf("banner banner-unit"), 2);
    Seconds(1);
    // The wait of 10 seconds lies between the 9.5 above and these 10.5.
    EXPECT_EQ(RequestsOf("banner banner-unit"), 4);
    Frames(2);
    EXPECT_TRUE(b->banner->IsShown());
    // Gone with its object: no retry acts on it.
    MobileAdsSdk::Config().failLoads = true;
    // This third attempt brings the count to 6 and fails, which would call for a retry. The object
    // is destroyed before that is due, and the count is still 6 after 11 seconds.
    b->RequestBanner();
    Frames(2);
    engine::Destroy(&b->GetGameObject());
    Seconds(11);
    EXPECT_EQ(RequestsOf("banner banner-unit"), 6);
    EXPECT_TRUE(AdManager::GetInstance()->banners.empty());
}

// The strip shows a small picture, the game's name and its line, each inside the strip and every
// text at least 12 pixels tall on the small screen, for the small banner and the smart one.
TEST_F(AdsTest, StripShowsPictureNameAndLineReadablyInsideIt) {
    engine::Screen::SetSize(800, 480);
    ReadyManager();
    for (const ads::BannerType type : {ads::BannerType::Small, ads::BannerType::Smart}) {
        SCOPED_TRACE(type == ads::BannerType::Small ? "small" : "smart");
        AdmobBanner* b = MakeBanner(type == ads::BannerType::Small ? "Small" : "Smart");
        // Size and position are set before the first frame, so the first view is already built
        // with them.
        b->adSize = type;
        b->SetPosition(BannerPosition::BottomLeft);
        Frames(3);
        ads::HouseBannerStrip* strip = nullptr;
        // The host may still hold strips from an earlier round, so the search passes over those
        // that are inactive or destroyed.
        for (auto* s : MobileAdsSdk::Host()->GetComponentsInChildren<ads::HouseBannerStrip>())
            if (s->GetGameObject().ActiveInHierarchy() && !s->IsDestroyed()) strip = s;
        ASSERT_TRUE(strip);
        float x = 0, y = 0, w = 0, h = 0;
        strip->Layout(x, y, w, h);
        const float unitsPerPixel = ads::ScreenRect::Current().unitsPerPixel;
        // Takes a centre and half sizes in world units and checks all four sides; the 0.01 allows
        // for rounding in the float sums.
        const auto inside = [&](float cx, float cy, float halfW, float halfH) {
            return cx - halfW >= x - w / 2 - 0.01f && cx + halfW <= x + w / 2 + 0.01f &&
                   cy - halfH >= y - h / 2 - 0.01f && cy + halfH <= y + h / 2 + 0.01f;
        };
        std::vector<std::string> texts;
        for (auto* label : strip->GetGameObject().GetComponentsInChildren<engine::TextLabel>()) {
            texts.push_back(label->Text());
            // The label's size is in world units too, so it is turned into pixels before it is
            // compared with 12.
            EXPECT_GE(label->size / unitsPerPixel, 12) << label->Text();
            const engine::Vector2 size = label->MeasuredSize();
            const engine::Vector3 at = label->GetTransform().Position();
            // The width is the measured one, while the height is taken from the font size.
            EXPECT_TRUE(inside(at.x, at.y, size.x / 2, label->size / 2)) << label->Text();
        }
        // Compares the whole list, so an extra label or a changed order fails as well.
        EXPECT_EQ(texts, (std::vector<std::string>{"HAMFALL", "Save your treasures!"}));
        engine::Transform* picture = strip->GetTransform().Find("Picture");
        ASSERT_TRUE(picture);
        const engine::Vector2 own = picture->GetGameObject().GetComponent<engine::Sprite>()->Size();
        const engine::Vector3 scale = picture->LocalScale();
        // The sprite's own size times its local scale is the size at which the picture is drawn,
        // halved for the check.
        EXPECT_TRUE(inside(picture->Position().x, picture->Position().y, own.x * scale.x / 2, own.y * scale.y / 2));
        // The view goes before its object, and two frames pass, so that the next round finds its
        // own strip and not this one.
        b->DestroyBanner();
        engine::Destroy(&b->GetGameObject());
        Frames(2);
    }
}

}  // namespace
}  // namespace hamfall::testing
