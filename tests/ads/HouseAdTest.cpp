// The simulated network's house ads: the card over everything, its buttons and its words.

#include "ads/AdsFixture.h"
#include "ads/FullScreenAd.h"
#include "ads/HouseAdCard.h"
#include "ads/InterstitialAd.h"
#include "ads/MobileAdsSdk.h"
#include "ads/ScreenRect.h"
#include "combat/TouchManager.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Installed.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"

#include <gtest/gtest.h>

namespace hamfall::testing {
namespace {

using ads::AdManager;
using ads::HouseAdCard;
using ads::MobileAdsSdk;
using hamfall::TouchManager;

struct Words final : ads::IHouseAdContent {
    std::vector<ads::HouseAdText> Cards() const override { return {{"FIRST", {"one"}}, {"SECOND", {"two", "lines"}}}; }
};

class HouseAdTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        engine::Screen::SetSize(800, 480);
        engine::World::BuildScope scope;
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({1024, 768, -1000});
        cam->AddComponent<engine::Camera>()->fitWidth = 2048;
        engine::Installed<ads::IHouseAdContent>::Install(&words);
    }
    void TearDown() override {
        engine::Installed<ads::IHouseAdContent>::Install(nullptr);
        AdsTest::TearDown();
    }
    static HouseAdCard* Card() {
        for (HouseAdCard* c : MobileAdsSdk::Host()->GetComponentsInChildren<HouseAdCard>())
            if (!c->IsDestroyed()) return c;
        return nullptr;
    }
    static void Click(const engine::GameObject& o) {
        const engine::Vector2 p = engine::Camera::Main()->WorldToScreenPoint(o.GetTransform().Position());
        engine::Input::QueueMouseMove(p);
        engine::Input::QueueMouseButton(0, true);
        engine::World::Get().Step(0.05);
        engine::Input::QueueMouseButton(0, false);
        engine::World::Get().Step(0.05);
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (auto* l : Card()->GetGameObject().GetComponentsInChildren<engine::TextLabel>()) out.push_back(l->Text());
        return out;
    }
    Words words;
};

TEST_F(HouseAdTest, InterstitialCardClosesByItsButtonOnceItShowsAndTakesEveryOtherPress) {
    AdManager* m = ReadyManager();
    // A control of the game under the middle of the card.
    TouchManager* tracker = TouchManager::Create();
    std::vector<std::string> presses;
    engine::GameObject* below = nullptr;
    {
        engine::World::BuildScope scope;
        below = engine::GameObject::Create("Below");
        below->GetTransform().SetPosition({1024, 614, 0});
        auto* box = below->AddComponent<engine::BoxCollider>();
        box->SetSize({300, 300, 1});
        tracker->RegisterCollider("Below", box, [&](const engine::Touch&) { presses.push_back("below"); });
    }
    Frames(1);
    m->GetMediator<ads::AdmobMediator>()->ShowInterstitial();
    ASSERT_TRUE(m->IsShowingAd());
    HouseAdCard* card = Card();
    ASSERT_TRUE(card);
    EXPECT_EQ(Texts()[1], "FIRST");

    Click(*below);
    EXPECT_TRUE(presses.empty()) << "the card takes the press";
    EXPECT_FALSE(card->CloseShowing());
    Seconds(3);
    ASSERT_TRUE(card->CloseShowing());
    Click(*below);  // not on the close button: nothing
    EXPECT_TRUE(MobileAdsSdk::IsShowingFullScreenAd());
    engine::GameObject* close = nullptr;
    for (const auto& o : engine::World::Get().Objects())
        if (o->Name() == "Close" && o->ActiveInHierarchy()) close = o.get();
    ASSERT_TRUE(close);
    Click(*close);
    EXPECT_FALSE(MobileAdsSdk::IsShowingFullScreenAd());
    EXPECT_FALSE(m->IsShowingAd());
    EXPECT_TRUE(presses.empty());
    Click(*below);
    EXPECT_EQ(presses, std::vector<std::string>{"below"}) << "the game has its input back";

    // The next card tells the next of the game's words.
    Frames(2);
    m->GetMediator<ads::AdmobMediator>()->ShowInterstitial();
    ASSERT_TRUE(Card());
    EXPECT_EQ(Texts()[1], "SECOND");
}

TEST_F(HouseAdTest, RewardedCardCountsDownAndIsReadableOnTheSmallScreen) {
    AdManager* m = ReadyManager();
    m->ShowRewarded();
    HouseAdCard* card = Card();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->SecondsLeft(), 5);
    EXPECT_TRUE(card->SkipShowing());
    Seconds(2.05);
    EXPECT_EQ(card->SecondsLeft(), 3);
    const std::vector<std::string> texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "REWARD IN 3"), texts.end());
    // Every text is at least 12 pixels tall at 800 x 480.
    const float unitsPerPixel = ads::ScreenRect::Current().unitsPerPixel;
    for (auto* label : card->GetGameObject().GetComponentsInChildren<engine::TextLabel>())
        EXPECT_GE(label->size * card->GetTransform().LocalScale().x / unitsPerPixel, 12) << label->Text();
    Seconds(3);
    EXPECT_EQ(card->SecondsLeft(), 0);
    EXPECT_FALSE(card->SkipShowing());
    EXPECT_TRUE(card->CloseShowing());
}

}  // namespace
}  // namespace hamfall::testing
