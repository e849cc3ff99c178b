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
#include "engine/SlicedSprite.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

#include <gtest/gtest.h>

namespace hamfall::testing {
namespace {

using ads::AdManager;
using ads::HouseAdCard;
using ads::MobileAdsSdk;
using hamfall::TouchManager;

// Checks the simulated network's cards from the outside. A test sets the words the game supplies,
// shows an ad through the manager, runs the world on, and then reads labels, bars and buttons back
// from the live objects. Presses go in as queued mouse input at the spot where the camera draws
// the object, so what lies on top decides who gets them. The world, the ad host and the installed
// content are shared state, so a test that shows several cards has to close one before it shows
// the next.
struct Words final : ads::IHouseAdContent {
    std::vector<ads::HouseAdText> cards = {{"FIRST", {"one"}}, {"SECOND", {"two", "lines"}}};
    int coins = 0;
    std::vector<ads::HouseAdText> Cards() const override { return cards; }
    int RewardedCoins() const override { return coins; }
};

// Adds what a card needs to be seen and pressed: a screen of known size, a main camera and
// installed content. The pixel limits in the tests are meant for this 800 x 480 screen, and Click
// needs the main camera to turn world positions into screen points.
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
        // The address of the member is installed, so a test can change words.cards or words.coins
        // later and the next card shown tells the new values.
        engine::Installed<ads::IHouseAdContent>::Install(&words);
    }
    void TearDown() override {
        // Has to come out before the fixture dies: words is a member of it, and a pointer left
        // installed would dangle in the next test.
        engine::Installed<ads::IHouseAdContent>::Install(nullptr);
        AdsTest::TearDown();
    }
    // Gives null when no card is up, so tests assert on it before they use Texts(), which follows
    // the pointer unchecked. A card already marked destroyed is passed over, since it can still
    // hang under the host.
    static HouseAdCard* Card() {
        for (HouseAdCard* c : MobileAdsSdk::Host()->GetComponentsInChildren<HouseAdCard>())
            if (!c->IsDestroyed()) return c;
        return nullptr;
    }
    static void Click(const engine::GameObject& o) {
        const engine::Vector2 p = engine::Camera::Main()->WorldToScreenPoint(o.GetTransform().Position());
        engine::Input::QueueMouseMove(p);
        // Press and release each get a step of their own, so the game sees the button down in one
        // frame and up in a later one. A click therefore also moves time on by 0.1 seconds, which
        // counts towards a card's timers.
        engine::Input::QueueMouseButton(0, true);
        engine::World::Get().Step(0.05);
        engine::Input::QueueMouseButton(0, false);
        engine::World::Get().Step(0.05);
    }
    // Pressed on the screen `dx`, `dy` pixels off the object's centre.
    static void ClickOff(const engine::GameObject& o, float dx, float dy) {
        engine::Vector2 p = engine::Camera::Main()->WorldToScreenPoint(o.GetTransform().Position());
        // The offset is added after the projection, so it is in screen pixels and does not change
        // with the scale of the card.
        p.x += dx;
        p.y += dy;
        engine::Input::QueueMouseMove(p);
        engine::Input::QueueMouseButton(0, true);
        engine::World::Get().Step(0.05);
        engine::Input::QueueMouseButton(0, false);
        engine::World::Get().Step(0.05);
    }
    // A hidden object counts as absent here, so finding "Close" or "Skip" also proves that the
    // button is showing.
    static engine::GameObject* Named(const std::string& name) {
        for (const auto& o : engine::World::Get().Objects())
            if (o->Name() == name && o->ActiveInHierarchy() && !o->IsDestroyed()) return o.get();
        return nullptr;
    }
    // Unlike Named, this takes inactive objects too. They come in the world's own order, which the
    // goals test relies on to match them with its table.
    static std::vector<engine::GameObject*> AllNamed(const std::string& name) {
        std::vector<engine::GameObject*> out;
        for (const auto& o : engine::World::Get().Objects())
            if (o->Name() == name && !o->IsDestroyed()) out.push_back(o.get());
        return out;
    }
    // The filled share of a bar built by the card: its fill's length over the track's.
    static float Filled(const engine::GameObject& bar) {
        const auto* track = bar.GetComponent<engine::SlicedSprite>();
        engine::Transform* fill = bar.GetTransform().Find("Fill");
        // A missing part gives -1, a share no test expects, so a badly built bar fails the
        // comparison instead of passing as empty.
        if (!track || !fill) return -1;
        // An empty bar may switch its fill off and leave any length on it, so the length is not
        // read then.
        if (!fill->GetGameObject().ActiveSelf()) return 0;
        return fill->GetGameObject().GetComponent<engine::SlicedSprite>()->dimensions.x / track->dimensions.x;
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

    // Pressed while the close button is still held back. The click takes 0.1 seconds, too little
    // to bring the button up, as the next checks confirm.
    Click(*below);
    EXPECT_TRUE(presses.empty()) << "the card takes the press";
    EXPECT_FALSE(card->CloseShowing());
    Seconds(3);
    ASSERT_TRUE(card->CloseShowing());
    Click(*below);  // not on the close button: nothing
    EXPECT_TRUE(MobileAdsSdk::IsShowingFullScreenAd());
    engine::GameObject* close = nullptr;
    // Looked up only after CloseShowing() is true, because the search accepts just an object
    // active in the hierarchy.
    for (const auto& o : engine::World::Get().Objects())
        if (o->Name() == "Close" && o->ActiveInHierarchy()) close = o.get();
    ASSERT_TRUE(close);
    Click(*close);
    EXPECT_FALSE(MobileAdsSdk::IsShowingFullScreenAd());
    EXPECT_FALSE(m->IsShowingAd());
    // The press that closes the card must not fall through to the game in the same click.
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
    // The extra 0.05 keeps the check off the edge between two numbers: 2.95 seconds are left and
    // the card says 3, so it rounds up.
    Seconds(2.05);
    EXPECT_EQ(card->SecondsLeft(), 3);
    const std::vector<std::string> texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "REWARD IN 3"), texts.end());
    // Every text is at least 12 pixels tall at 800 x 480.
    const float unitsPerPixel = ads::ScreenRect::Current().unitsPerPixel;
    for (auto* label : card->GetGameObject().GetComponentsInChildren<engine::TextLabel>())
        EXPECT_GE(label->size * card->GetTransform().LocalScale().x / unitsPerPixel, 12) << label->Text();
    // 5.05 seconds have now passed of the 5, so the skip button has given way to the close button.
    Seconds(3);
    EXPECT_EQ(card->SecondsLeft(), 0);
    EXPECT_FALSE(card->SkipShowing());
    EXPECT_TRUE(card->CloseShowing());
}

// Whatever the game puts on a card (a picture, long words, goals), on the 800 x 480 screen every
// text stays at least 12 pixels tall and inside the panel, and the buttons take a press 19
// pixels off their centre (they are at least 40 pixels across).
TEST_F(HouseAdTest, EveryCardReadsFitsAndKeepsItsButtonsPressableOnTheSmallScreen) {
    const std::vector<ads::HouseAdPictureLayer> picture = {{"pigs", "pig_idle_1", 0, 0, 300, 300, 0}};
    const std::string longLine = "A line far too long to stand in the column at its own size, by a lot";
    const struct {
        const char* name;
        ads::HouseAdText card;
    } cases[] = {
        {"words only", {"A HEADING", {"one line", "two lines"}}},
        {"picture and long words",
         {"A HEADING THAT GOES ON AND ON AND ON", {longLine, longLine, longLine, longLine, longLine}, picture}},
        {"goals",
         {"STILL TO REACH",
          {},
          picture,
          {{"A goal with a very long name that runs on and on", 3, 10}, {"Two", 1, 2}, {"Three", 5, 5}}}},
    };
    AdManager* m = ReadyManager();
    // Nine digits make the reward label about as wide as it can get, which tests the fit of the
    // rewarded card too.
    words.coins = 123456789;
    for (const auto& c : cases) {
        for (const bool rewarded : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (rewarded ? ", rewarded" : ", interstitial"));
            // With a single card in the list, the turn-taking between cards has to land on this
            // one, however many were shown before.
            words.cards = {c.card};
            Frames(2);
            if (rewarded)
                m->ShowRewarded();
            else
                m->GetMediator<ads::AdmobMediator>()->ShowInterstitial();
            HouseAdCard* card = Card();
            ASSERT_TRUE(card);
            engine::GameObject* panel = Named("Panel");
            ASSERT_TRUE(panel);
            const float scale = card->GetTransform().LocalScale().x;
            const float unitsPerPixel = ads::ScreenRect::Current().unitsPerPixel;
            // The panel is taken as 1400 card units wide about its centre, so its edges lie 700
            // times the card's scale to either side. A change of the panel's width has to be made
            // here as well.
            const float panelLeft = panel->GetTransform().Position().x - 700 * scale;
            const float panelRight = panel->GetTransform().Position().x + 700 * scale;
            for (auto* label : card->GetGameObject().GetComponentsInChildren<engine::TextLabel>()) {
                // Hidden and empty labels draw nothing, so their size and place do not matter.
                if (!label->GetGameObject().ActiveInHierarchy() || label->Text().empty()) continue;
                // The scale through all parents is used, so a label shrunk by an object between it
                // and the card is measured as it is drawn.
                const float labelScale = label->GetTransform().LossyScale().x;
                EXPECT_GE(label->size * labelScale / unitsPerPixel, 12) << label->Text();
                const float width = label->MeasuredSize().x * labelScale;
                const float x = label->GetTransform().Position().x;
                // A left-anchored label starts at its position and the others are taken as centred
                // on it: at x 1000 and width 200 the left edge is 1000 or 900.
                const float left = label->anchor == engine::TextAnchor::MiddleLeft ? x : x - width / 2;
                EXPECT_GE(left, panelLeft) << label->Text();
                EXPECT_LE(left + width, panelRight) << label->Text();
            }
            const std::string pressed = rewarded ? "Skip" : "Close";
            // An interstitial offers its close button only after a wait, while the rewarded card
            // can be skipped at once.
            if (!rewarded) Seconds(3);
            engine::GameObject* button = Named(pressed);
            ASSERT_TRUE(button);
            // Half of 40 pixels is 20, so 19 along both axes lands just inside the corner of the
            // smallest button allowed.
            ClickOff(*button, 19, -19);
            // Also clears the way for the next round, which needs the screen free to show its own
            // card.
            EXPECT_FALSE(MobileAdsSdk::IsShowingFullScreenAd()) << pressed << " took the press";
        }
    }
}

// The picture's sprites are fitted into their boxes with their shape kept, never blown up past
// about twice their own size; the goals show their progress, held to the goal's range.
TEST_F(HouseAdTest, PictureFitsItsBoxesAndGoalsShowTheirProgress) {
    // The first box is small and twice as wide as high, to test the fit. The second is huge, to
    // test the limit on enlarging. The goals lie inside, above and below their range.
    words.cards = {{"GOALS",
                    {},
                    {{"pigs", "pig_idle_1", 0, 0, 200, 100, 0}, {"pigs", "pig_ham", 0, 0, 5000, 5000, 0}},
                    {{"a", 3, 10}, {"b", 12, 10}, {"c", -2, 10}}}};
    AdManager* m = ReadyManager();
    m->GetMediator<ads::AdmobMediator>()->ShowInterstitial();
    ASSERT_TRUE(Card());
    std::vector<engine::Vector2> drawn;
    for (const char* name : {"Layer pig_idle_1", "Layer pig_ham"}) {
        engine::GameObject* layer = Named(name);
        ASSERT_TRUE(layer) << name;
        const engine::Vector2 own = layer->GetComponent<engine::Sprite>()->Size();
        ASSERT_GT(own.y, 0);
        const engine::Vector3 s = layer->GetTransform().LocalScale();
        // The sprite's own size times its local scale is the size drawn in the units of the box.
        drawn.push_back({own.x * s.x, own.y * s.y});
        EXPECT_FLOAT_EQ(s.x, s.y) << "its shape kept";
    }
    EXPECT_LE(drawn[0].x, 200.01f);
    EXPECT_LE(drawn[0].y, 100.01f);
    // One side has to touch the box, not both: a square sprite in the 200 x 100 box is drawn 100 x
    // 100.
    EXPECT_TRUE(std::abs(drawn[0].x - 200) < 0.01f || std::abs(drawn[0].y - 100) < 0.01f) << "it fills the box";
    EXPECT_LT(drawn[1].y, 1000) << "a huge box leaves the art at a size it can be drawn at";

    const std::vector<engine::GameObject*> goals = AllNamed("Goal");
    ASSERT_EQ(goals.size(), 3u);
    const struct {
        float filled;
        const char* count;
    } want[] = {{0.3f, "3 / 10"}, {1, "10 / 10"}, {0, "0 / 10"}};
    for (std::size_t i = 0; i < goals.size(); ++i) {
        engine::Transform* bar = goals[i]->GetTransform().Find("Progress");
        ASSERT_TRUE(bar);
        // 3 of 10 fills 0.3, 12 of 10 is held to a full bar and -2 of 10 to an empty one. The
        // count beside the bar is held in the same way.
        EXPECT_NEAR(Filled(bar->GetGameObject()), want[i].filled, 1e-4) << i;
        std::vector<std::string> texts;
        for (auto* l : goals[i]->GetComponentsInChildren<engine::TextLabel>()) texts.push_back(l->Text());
        EXPECT_NE(std::find(texts.begin(), texts.end(), want[i].count), texts.end()) << i;
    }
}

// The rewarded card names its pay from the game ("+N" coins, nothing when the game names none)
// and its countdown bar runs down with the seconds.
TEST_F(HouseAdTest, RewardedCardNamesItsPayAndItsBarRunsDown) {
    AdManager* m = ReadyManager();
    // The two rounds also leave by different ways: with coins the card runs to its end and is
    // closed, without them it is skipped after 2 seconds.
    for (const int coins : {2500, 0}) {
        SCOPED_TRACE(coins);
        words.coins = coins;
        Frames(2);
        m->ShowRewarded();
        HouseAdCard* card = Card();
        ASSERT_TRUE(card);
        const std::vector<std::string> texts = Texts();
        // For 0 coins this looks for "+0", which must not appear.
        const bool named = std::find(texts.begin(), texts.end(), "+" + std::to_string(coins)) != texts.end();
        EXPECT_EQ(named, coins > 0);
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "COINS") != texts.end(), coins > 0);
        engine::GameObject* bar = Named("Countdown");
        ASSERT_TRUE(bar);
        EXPECT_NEAR(Filled(*bar), 1, 0.02);
        Seconds(2);
        // 3 of 5 seconds are left, so the bar stands at 0.6. The tolerance leaves room for the
        // length of a frame.
        EXPECT_NEAR(Filled(*bar), 0.6, 0.03) << "2 of 5 seconds gone";
        if (coins == 0) {
            engine::GameObject* skip = Named("Skip");
            ASSERT_TRUE(skip);
            Click(*skip);
            ASSERT_FALSE(MobileAdsSdk::IsShowingFullScreenAd());
            continue;
        }
        // Together with the 2 seconds before, 5.1 have passed, just over the whole countdown.
        Seconds(3.1);
        // The bar is read through the pointer found earlier, because Named would no longer find it
        // once it is hidden.
        EXPECT_FALSE(bar->ActiveInHierarchy()) << "nothing left to count";
        const std::vector<std::string> after = Texts();
        EXPECT_NE(std::find(after.begin(), after.end(), "REWARD EARNED!"), after.end()) << "said in full";
        engine::GameObject* close = Named("Close");
        ASSERT_TRUE(close);
        Click(*close);
        ASSERT_FALSE(MobileAdsSdk::IsShowingFullScreenAd());
    }
}

}  // namespace
}  // namespace hamfall::testing
