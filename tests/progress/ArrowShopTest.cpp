/*
 * Drives the arrow shop by tapping its buttons, then checks coins, ammunition, upgrades, analytics
 * events and the saved file. The fixture puts the game into a known state and swaps the reward
 * platform and the rewarded videos for scripted ones. A typical test adjusts that state, opens the
 * shop, taps objects found by name and reads the result from the game manager or from the buttons.
 * State has to be set before the shop opens where the panel chooses its guide, its view or its
 * offers by it. The last test needs no panel: it reads shop content from the game's file and from
 * a deliberately bad text.
 */
#include "analytics/Analytics.h"
#include "engine/Audio.h"
#include "engine/AudioSilentBackend.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Installed.h"
#include "engine/Log.h"
#include "engine/NumberFormat.h"
#include "engine/PlayerPrefs.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "game/Database.h"
#include "game/GameManager.h"
#include "game/IRewardLink.h"
#include "game/PrefKeys.h"
#include "progress/ArrowShopPanel.h"
#include "progress/ButtonAddFlies.h"
#include "progress/ButtonAddLife.h"
#include "progress/ButtonBuyArrows.h"
#include "progress/ButtonFreeCoins.h"
#include "progress/ButtonUpgradeArrows.h"
#include "progress/ShopTemplates.h"
#include "ui/ButtonArrowShopBack.h"
#include "ui/DeniedNote.h"
#include "ui/PointingHand.h"
#include "util/ContentFile.h"

#include "support/IdleSpawner.h"
#include "support/InstalledForTest.h"
#include "support/MenuUiTest.h"
#include "support/ScriptedAds.h"
#include "support/ScriptedServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using engine::GameObject;

// The reward platform and the rewarded videos as a test sets them; they start as the
// fallbacks answer (no error, nothing to collect, no video).
struct ScriptedLink final : IRewardLink {
    // One flag answers both the authorization and the waiting-rewards question, so a test can't
    // set them apart. The error flag is separate and can be raised together with it.
    bool error = false, rewards = false;
    bool Available() const override { return true; }
    bool IsPlatformAuthorized() const override { return rewards; }
    bool PendingError() const override { return error; }
    bool RewardsWaiting() const override { return rewards; }
};
// Whether a rewarded video can be shown, set through the ad manager's master switch.
void VideosAvailable(bool available) { Orvane::AdManagement::AdManager::SetAdsEnabled(available); }
int VideosShown() { return Orvane::AdManagement::MobileAdsSdk::ShowCount(); }

// The shop as the game opens it, over the menu's interface: the game's own art and content, a
// player on the third day (no guide) with 20000 coins, normal arrows only and nothing stolen.
class ArrowShopTest : public testing::MenuUiTest {
protected:
    // Installs the scripted services first and sets the player's progress last, so each test
    // starts from these numbers whatever the earlier steps did. Day counts start at zero: 2 is the
    // third day.
    void SetUp() override {
        MenuUiTest::SetUp();
        engine::GamePaths::SetRoot(HAMFALL_SOURCE_DIR);
        // Collections loaded earlier are dropped after the root changes, so the next use loads
        // them from the root just set.
        engine::SpriteCollection::UnloadAll();
        engine::Installed<IRewardLink>::Install(&link);
        ads.Start();
        Frame();
        VideosAvailable(false);
        // The built-in content is used rather than the shop file, so prices and amounts here don't
        // move when that file is edited. Tests still take them from the buttons or the content
        // instead of writing numbers down.
        GameContent<ShopContent>::Set(ShopContent::Defaults());
        events.clear();
        // Keeps the event names in order and drops their parameters. The lambda holds this
        // fixture's address, so TearDown has to clear the sink before the fixture is destroyed.
        Analytics::CurrentSink() = [this](const std::string& e, const Analytics::Params&) { events.push_back(e); };
        gm->SetState(GameState::PLAYING);
        gm->EditProgress().SetDayCount(2);
        gm->EditProgress().SetCoins(20000);
        // An amount of -1 marks a kind the player doesn't have yet, as opposed to 0, which is a
        // kind that has run out. The first pack replaces the -1 and isn't added to it.
        gm->EditProgress().SetAmmunition({30, -1, -1, -1, -1});
        gm->EditProgress().SetArrowUpgradeStatus({});
        gm->EditProgress().SetStolenTreasures(0);
        gm->SetNumberOfFlies(0);
        gm->EditProgress().SetArrowType(0);
    }
    void TearDown() override {
        Analytics::CurrentSink() = nullptr;
        // The link is a member of the fixture, so it is taken out of the global slot before it
        // ceases to exist.
        engine::Installed<IRewardLink>::Install(nullptr);
        MenuUiTest::TearDown();
    }

    // Shows the panel and waits for it to settle before handing it out. A fatal assertion can't be
    // used in a function that returns a value, so callers that use the pointer assert on it
    // themselves.
    ArrowShopPanel* OpenShop() {
        pm->ShowPanel("ArrowShopPanel");
        Seconds(0.6);
        ArrowShopPanel* shop = ArrowShopPanel::Open();
        EXPECT_NE(shop, nullptr);
        return shop;
    }
    static GameObject* Named(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    // A missing object is already reported by Named; the tap is then skipped and the test carries
    // on to its own checks.
    static void TapNamed(const std::string& name) {
        if (GameObject* o = Named(name)) Tap(ScreenOf(o));
    }
    // Taps an answer of the question that is up, once it has risen.
    void Answer(const char* button) {
        Seconds(0.6);
        // A fatal failure here leaves only this helper, not the test that called it, so the checks
        // after the call still run.
        ASSERT_TRUE(pm->IsConfirmPanelActive());
        TapNamed(button);
        Seconds(0.6);
    }
    static ButtonBuyArrows* Pack(int number) {
        return Named("buy" + std::to_string(number))->GetComponent<ButtonBuyArrows>();
    }
    // Finds a pack by the kind it sells, whatever its place on the shelf. The walk goes buy1, buy2
    // and so on and stops at the first name not found, so the numbering must have no gaps.
    static ButtonBuyArrows* PackOf(int kind) {
        for (int i = 1; GameObject* o = GameObject::Find("buy" + std::to_string(i)); ++i)
            if (o->GetComponent<ButtonBuyArrows>()->type == kind) return o->GetComponent<ButtonBuyArrows>();
        ADD_FAILURE() << "no pack of kind " << kind;
        return nullptr;
    }
    // Gives null both when no such object exists and when the object found lacks the hand
    // component, so a null result means that no guide is showing.
    static GameObject* Hand() {
        GameObject* o = GameObject::Find("PointingHand(Clone)");
        return o && o->GetComponent<PointingHand>() ? o : nullptr;
    }
    // A null object and an object without a parent both give an empty name, so a missing hand
    // shows up as a failed comparison and not as a crash.
    static std::string ParentName(const GameObject* o) {
        const engine::Transform* p = o ? o->GetTransform().Parent() : nullptr;
        return p ? p->GetGameObject().Name() : "";
    }

    std::vector<std::string> events;
    ScriptedLink link;
    testing::ReadyAds ads;
};

// Follows the guide from start to end: the hand sits on the first pack and Play is held, a
// purchase moves the hand to the back button and frees it, and leaving closes the shop. The hand's
// parent tells which button it points at.
TEST_F(ArrowShopTest, TheSecondDayGuidesToTheFirstPackThenToTheBackButton) {
    gm->EditProgress().SetDayCount(1);
    ArrowShopPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    auto* back = Named("ButtonBack")->GetComponent<ButtonArrowShopBack>();
    EXPECT_EQ(ParentName(Hand()), "buy1");
    EXPECT_FALSE(back->buttonEnabled);
    EXPECT_FLOAT_EQ(back->baseSprite->GetColor().a, ButtonArrowShopBack::kDisabledAlpha);
    // Counts the voices playing the refusal sound instead of asking whether there is one, so a
    // sound started twice by a single tap would be noticed.
    auto refusals = [] {
        int n = 0;
        for (const auto& [voice, v] : engine::Audio::Silent()->Voices())
            n += v.clip && v.clip->Name() == DeniedNote::kSound ? 1 : 0;
        return n;
    };
    TapNamed("ButtonBack");
    EXPECT_TRUE(pm->HasActivePanels()) << "the back button waits for a pack";
    const DeniedNote* note = DeniedNote::Of(*Named("ButtonBack"));
    ASSERT_NE(note, nullptr) << "and says why";
    EXPECT_EQ(note->GetGameObject().GetComponent<engine::TextLabel>()->Text(), ArrowShopPanel::kHeldPlayNote);
    EXPECT_EQ(refusals(), 1);
    // Waits slightly longer than the note's own show time, so it must have gone by the next check.
    Seconds(DeniedNote::kShowTime + 0.1);
    EXPECT_EQ(DeniedNote::Of(*Named("ButtonBack")), nullptr);

    ButtonBuyArrows* first = Pack(1);
    EXPECT_EQ(first->type, 0) << "the guide points at the normal arrows";
    TapNamed("buy1");
    Frame();
    EXPECT_EQ(gm->GetCoins(), 20000 - first->price);
    EXPECT_EQ(gm->GetAmmunition()[0], 30 + first->amount);
    EXPECT_EQ(ParentName(Hand()), "ButtonBack");
    EXPECT_TRUE(back->buttonEnabled);
    EXPECT_FLOAT_EQ(back->baseSprite->GetColor().a, 1);
    TapNamed("ButtonBack");
    EXPECT_EQ(DeniedNote::Of(*Named("ButtonBack")), nullptr) << "a Play that plays needs no note";
    EXPECT_FALSE(pm->HasActivePanels());
    // The two digits in a purchase event are the kind and its upgrade status: 00 is a normal pack
    // without the upgrade, 31 a metal pack with it.
    EXPECT_EQ(events, (std::vector<std::string>{"arrowshop_show", "arrow_purchased_00"}));
    Seconds(0.6);

    // Done once: with the flag set, and on any other day, there is no guide.
    for (const auto& [day, flag] : {std::pair{1, 1}, std::pair{2, 0}}) {
        // Each round breaks one condition only. The first has the right day with the flag already
        // set, the second has the flag cleared on a later day, so neither condition can hide a
        // failure of the other.
        gm->EditProgress().SetDayCount(day);
        gm->SetHelpPanelStatus(PrefKeys::arrowShopOnDay2, flag);
        OpenShop();
        EXPECT_EQ(Hand(), nullptr) << "day " << day;
        EXPECT_TRUE(Named("ButtonBack")->GetComponent<ButtonArrowShopBack>()->buttonEnabled) << "day " << day;
        TapNamed("ButtonBack");
        Seconds(0.6);
    }
}

TEST_F(ArrowShopTest, TheFirstPackOfANewKindTellsWhatItDoesOnceAndMakesItAvailable) {
    // Declared before the installation that refers to it, so it is destroyed after it.
    testing::RecordedArrowButtons buttons;
    const testing::InstalledForTest<IArrowButtons> installed(buttons);
    // A reference, not a copy: the purchase further down adds to this list and the check must see
    // that.
    const std::vector<int>& enabled = buttons.enabled;
    OpenShop();
    ButtonBuyArrows* multi = PackOf(1);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->amountLabel->Text(), "BUY " + std::to_string(multi->amount));
    Tap(ScreenOf(&multi->GetGameObject()));
    ASSERT_TRUE(pm->IsConfirmPanelActive());
    EXPECT_NE(GameObject::Find("help_double_arrow_shop(Clone)"), nullptr);
    EXPECT_EQ(gm->GetAmmunition()[1], -1) << "bought only once the player has read it";
    EXPECT_EQ(gm->GetCoins(), 20000);
    Answer("ConfirmYes");
    EXPECT_EQ(gm->GetAmmunition()[1], multi->amount);
    EXPECT_EQ(enabled, std::vector<int>{1});
    EXPECT_EQ(gm->GetHelpPanelStatus("help_double_arrow"), 1);
    EXPECT_EQ(Named("ArrowCount1")->GetComponent<engine::TextLabel>()->Text(), std::to_string(multi->amount));

    // The help flag is now set, so this tap buys at once. The amount goes from -1 to one pack and
    // then to two, and the coins drop by two prices.
    Tap(ScreenOf(&multi->GetGameObject()));
    EXPECT_FALSE(pm->IsConfirmPanelActive()) << "told once";
    EXPECT_EQ(gm->GetAmmunition()[1], 2 * multi->amount);
    EXPECT_EQ(gm->GetCoins(), 20000 - 2 * multi->price);

    // A pack of an upgraded kind says so in its event.
    gm->EditProgress().SetUpgrade(3, 1);
    // Marking the help as read keeps the question away, so the next tap is a purchase straight
    // off.
    gm->SetHelpPanelStatus("help_metal_arrow", 1);
    Tap(ScreenOf(&PackOf(3)->GetGameObject()));
    EXPECT_EQ(events, (std::vector<std::string>{"arrowshop_show", "arrow_purchased_10", "arrow_purchased_10",
                                                "arrow_purchased_31"}));
}

// Buys a metal pack twice over. With no arrows at all, kind 3 is loaded on closing; with five
// heavy arrows loaded, kind 4 stays, although ten normal arrows are there too and metal was bought
// last.
TEST_F(ArrowShopTest, ClosingAfterBuyingWithAnEmptyGunLoadsTheKindJustBought) {
    gm->SetHelpPanelStatus("help_metal_arrow", 1);
    struct Case {
        GameManager::Ammo ammo;
        int loaded;
        int loadedAfter;
    };
    // Empty when the shop opened: the metal arrows are loaded. Arrows left in the gun: it keeps
    // its kind, even when another kind comes first.
    for (const Case c : {Case{{0, -1, -1, -1, -1}, 0, 3}, Case{{10, -1, -1, -1, 5}, 4, 4}}) {
        gm->EditProgress().SetAmmunition(c.ammo);
        gm->EditProgress().SetArrowType(c.loaded);
        OpenShop();
        TapNamed(PackOf(3)->GetGameObject().Name());
        TapNamed("ButtonBack");
        EXPECT_FALSE(pm->HasActivePanels());
        EXPECT_EQ(gm->GetCurrentArrowType(), c.loadedAfter) << "kind " << c.loaded << " loaded";
        // Lets the panel finish closing before the next round opens it again.
        Seconds(0.6);
    }
}

// Tries each kind of offer with exactly one coin too few, the closest amount that must still be
// refused. The set-up makes coins the only obstacle: two treasures are stolen, day 5 is one on
// which flies are sold, and the fire help is already read.
TEST_F(ArrowShopTest, WithoutEnoughCoinsNothingIsTakenAndAnUpgradeStaysOff) {
    gm->EditProgress().SetStolenTreasures(2);
    gm->EditProgress().SetDayCount(5);
    gm->SetHelpPanelStatus("help_fire_arrow", 1);
    OpenShop();
    const ShopContent& c = ShopContent::Game();
    struct Case {
        const char* what;
        int price;
        std::function<void()> buy;
    };
    // Built after the shop opens, because the pack's price is read from its button.
    const std::vector<Case> cases = {
        {"a pack", PackOf(2)->price, [] { TapNamed(PackOf(2)->GetGameObject().Name()); }},
        {"a treasure", c.lifePrice, [] { TapNamed("ButtonAddLife"); }},
        {"flies", c.fliesPrice, [] { TapNamed("ButtonAddFlies"); }},
        {"an upgrade", c.upgradePrices[2],
         [this] {
             TapNamed("UpgradeFire");
             Answer("ConfirmYes");
         }},
    };
    for (const Case& k : cases) {
        gm->EditProgress().SetCoins(k.price - 1);
        k.buy();
        Frame();
        EXPECT_EQ(gm->GetCoins(), k.price - 1) << k.what;
    }
    EXPECT_EQ(gm->GetAmmunition(), (GameManager::Ammo{30, -1, -1, -1, -1}));
    EXPECT_EQ(gm->GetStolenTreasures(), 2);
    EXPECT_EQ(gm->GetFlies(), 0);
    EXPECT_EQ(gm->GetArrowUpgradeStatus()[2], 0);
    // The player did answer yes to the upgrade, so this checks that a refused payment leaves the
    // button as it was: off, enabled and with its price.
    auto* upgrade = Named("UpgradeFire")->GetComponent<ButtonUpgradeArrows>();
    EXPECT_FALSE(upgrade->switched);
    EXPECT_TRUE(upgrade->buttonEnabled);
    EXPECT_TRUE(upgrade->priceLabel) << "still for sale";
    // Refused purchases send no event, so only the opening of the shop is on record.
    EXPECT_EQ(events, std::vector<std::string>{"arrowshop_show"});
}

TEST_F(ArrowShopTest, AnUpgradeIsAskedForBoughtOnYesAndShownUpgradedFromThenOn) {
    OpenShop();
    auto* upgrade = Named("UpgradeMetal")->GetComponent<ButtonUpgradeArrows>();
    const int price = upgrade->price;
    TapNamed("UpgradeMetal");
    EXPECT_FALSE(upgrade->switched) << "on only once bought";
    EXPECT_NE(GameObject::Find("ConfirmUpgrMetal(Clone)"), nullptr);
    Answer("ConfirmNo");
    EXPECT_EQ(gm->GetArrowUpgradeStatus()[3], 0);
    EXPECT_EQ(gm->GetCoins(), 20000);

    TapNamed("UpgradeMetal");
    Answer("ConfirmYes");
    EXPECT_EQ(gm->GetArrowUpgradeStatus()[3], 1);
    EXPECT_EQ(gm->GetCoins(), 20000 - price);
    EXPECT_TRUE(upgrade->switched);
    EXPECT_FALSE(upgrade->buttonEnabled);
    EXPECT_FALSE(upgrade->priceLabel);
    EXPECT_TRUE(upgrade->weaponIcon->switched);
    // The button is disabled by now, so the panel is called directly to show that it refuses a
    // second purchase by itself, without charging.
    EXPECT_FALSE(ArrowShopPanel::Open()->UpgradeArrow(3, price)) << "once only";
    EXPECT_EQ(gm->GetCoins(), 20000 - price);
    EXPECT_EQ(events, (std::vector<std::string>{"arrowshop_show", "arrow_upgrade_3"}));

    TapNamed("ButtonBack");
    Seconds(0.6);
    OpenShop();
    // Looked up again after reopening: the state must come from the saved upgrade status and not
    // from the button that was pressed.
    upgrade = Named("UpgradeMetal")->GetComponent<ButtonUpgradeArrows>();
    EXPECT_TRUE(upgrade->switched);
    EXPECT_FALSE(upgrade->buttonEnabled);
    EXPECT_FALSE(upgrade->priceLabel);
}

TEST_F(ArrowShopTest, TheLastTreasureBoughtBackDisablesItsOfferAtOnceAndSurvivesARestart) {
    gm->EditProgress().SetStolenTreasures(1);
    // Stores a restart point that still has the treasure stolen, so the purchase has something to
    // correct there.
    gm->SaveForRestartDay();
    OpenShop();
    auto* life = Named("ButtonAddLife")->GetComponent<ButtonAddLife>();
    EXPECT_TRUE(life->buttonEnabled);
    // With one treasure stolen the label reads 7, so it counts what is left and not what is lost.
    EXPECT_EQ(Named("LifeLabel")->GetComponent<engine::TextLabel>()->Text(), "7");
    TapNamed("ButtonAddLife");
    EXPECT_EQ(gm->GetStolenTreasures(), 0);
    EXPECT_EQ(gm->GetCoins(), 20000 - life->price);
    EXPECT_FALSE(life->buttonEnabled);
    EXPECT_EQ(life->baseSprite->SpriteId(), life->disabledId);
    // Rules out the case where the comparison above holds only because both ids are -1.
    EXPECT_NE(life->disabledId, -1);
    TapNamed("ButtonAddLife");
    EXPECT_EQ(gm->GetCoins(), 20000 - life->price) << "nothing left to buy back";
    // The live count is put back to 1 on purpose, so the 0 read after the reset can only come from
    // the restart point.
    gm->EditProgress().SetStolenTreasures(1);
    gm->SetTreasuresForReset(false);
    EXPECT_EQ(gm->GetStolenTreasures(), 0) << "the restart point has it back too";
    EXPECT_EQ(events, (std::vector<std::string>{"arrowshop_show", "gem_purchased"}));
}

// A process killed right after shopping in a day finds the goods beside the payment; the arrows
// in the file are those a replay of the day starts with (the day's start plus every pack bought).
TEST_F(ArrowShopTest, EveryPurchaseReachesTheFileTogetherWithItsPayment) {
    // Runs every offer from the same starting state, reopens the store and compares the coins and
    // the goods it holds. Checking both after one reopening shows that neither was written without
    // the other.
    const ShopContent& c = ShopContent::Game();
    struct Case {
        const char* what;
        std::function<int()> buy;  // the coins it changes by
        const char* key;
        std::function<int()> saved;  // read while the shop is open
    };
    const std::vector<Case> cases = {
        {"a pack of normal arrows",
         [] {
             ButtonBuyArrows* pack = PackOf(0);
             TapNamed(pack->GetGameObject().Name());
             return -pack->price;
         },
         "arrowNormalAmount", [] { return 30 + PackOf(0)->amount; }},
        {"a pack of a new kind",
         [] {
             ButtonBuyArrows* pack = PackOf(2);
             TapNamed(pack->GetGameObject().Name());
             return -pack->price;
         },
         "arrowFireAmount", [] { return PackOf(2)->amount; }},
        {"an upgrade",
         [&] {
             TapNamed("UpgradeFire");
             Answer("ConfirmYes");
             return -c.upgradePrices[2];
         },
         "arrowFireStatus", [] { return 1; }},
        {"a treasure bought back",
         [&] {
             TapNamed("ButtonAddLife");
             return -c.lifePrice;
         },
         "stolenTreasures", [] { return 1; }},
        {"flies",
         [&] {
             TapNamed("ButtonAddFlies");
             return -c.fliesPrice;
         },
         "flies", [] { return ArrowShopPanel::kFliesPerOffer; }},
        {"the free-coins video",
         [this] {
             VideosAvailable(true);
             Frame();
             TapNamed("ButtonFreeCoins");
             testing::ReadyAds::WatchToTheEnd();
             return Database::GetInt("Video_reward");
         },
         "amountOfCoins", [] { return 20000 + Database::GetInt("Video_reward"); }},
    };
    testing::CreateStandInSpawner(PlayState::PLAYING);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Everything an earlier round may have changed is set again, so each round is judged by
        // its own purchase. The coins return to 20000, which the expected sum relies on.
        gm->EditProgress().SetDayCount(5);
        gm->EditProgress().SetCoins(20000);
        gm->EditProgress().SetAmmunition({30, -1, -1, -1, -1});
        gm->EditProgress().SetArrowUpgradeStatus({});
        gm->EditProgress().SetStolenTreasures(2);
        gm->SetNumberOfFlies(0);
        gm->SetHelpPanelStatus("help_fire_arrow", 1);
        gm->SavePrefs();
        gm->SaveArrows();  // the day's start
        // Makes the live count differ from the day's start: 25 normal arrows are left of 30. After
        // a pack the file must hold 30 plus the pack; saving the live count would give 25 plus the
        // pack and fail.
        gm->UseArrows(0, 5);
        OpenShop();
        // Negative for a purchase and positive for the video, so one sum covers both. The expected
        // saved value is worked out next, while the shop's buttons still exist.
        const int change = k.buy();
        const int saved = k.saved();
        // One frame is all the game gets between the purchase and the reopening, so the write
        // can't wait for the shop to close.
        Frame();
        ASSERT_TRUE(store->Reopen());
        EXPECT_EQ(engine::PlayerPrefs::GetInt("amountOfCoins"), 20000 + change);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(k.key), saved);
        VideosAvailable(false);
        TapNamed("ButtonBack");
        Seconds(0.6);
    }
}

// Tests both edges of the range: flies are refused on day counts 2 and 40 and sold on 3 and 39.
TEST_F(ArrowShopTest, FliesAreSoldOnTheDragonsDaysOnly) {
    for (const auto& [day, sold] :
         {std::pair{2, false}, std::pair{3, true}, std::pair{39, true}, std::pair{40, false}}) {
        gm->EditProgress().SetDayCount(day);
        gm->SetNumberOfFlies(4);
        gm->EditProgress().SetCoins(20000);
        OpenShop();
        auto* flies = Named("ButtonAddFlies")->GetComponent<ButtonAddFlies>();
        EXPECT_EQ(flies->buttonEnabled, sold) << "day " << day;
        // Tapped on the days without an offer as well, where neither flies nor coins may change. A
        // sale adds ten, taking 4 to 14.
        TapNamed("ButtonAddFlies");
        EXPECT_EQ(gm->GetFlies(), sold ? 14 : 4) << "day " << day;
        EXPECT_EQ(gm->GetCoins(), sold ? 20000 - flies->price : 20000) << "day " << day;
        TapNamed("ButtonBack");
        Seconds(0.6);
    }
}

TEST_F(ArrowShopTest, TheCoinCounterRunsInRealTimeAndRestartsFromTheValueShown) {
    ArrowShopPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->coinsLabel->Text(), "20,000");
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "the game is paused behind the shop";
    const int price = Pack(1)->price;
    TapNamed("buy1");
    // Stops partway through the count, so the number shown lies strictly between the old and the
    // new balance. With the time scale at 0, a counter running on game time would still read
    // 20000.
    Seconds(0.25);
    const engine::Vector2 at = ScreenOf(Named("buy1"));
    // The tap is split into down and up so the shown number can be read in between. A second count
    // starting from the old or the new balance would jump and fail the equality below.
    Down(0, at);
    const int midway = shop->currentCoinsShown;
    EXPECT_LT(midway, 20000);
    EXPECT_GT(midway, 20000 - price);
    Up(0, at);
    EXPECT_EQ(shop->currentCoinsShown, midway) << "the second count starts where the first stood";
    Seconds(0.6);
    EXPECT_EQ(shop->currentCoinsShown, 20000 - 2 * price);
    EXPECT_EQ(shop->coinsLabel->Text(), engine::FormatNumber(20000 - 2 * price, "N0"));
}

// Covers no news, an error and waiting rewards. The middle case raises both flags and expects the
// error view, so an error goes before rewards.
TEST_F(ArrowShopTest, TheShopOpensOnTheViewTheRewardPlatformAsksFor) {
    struct Case {
        bool error, rewards;
        bool main, errorView, rewardView;
    };
    for (const Case c : {Case{false, false, true, false, false}, Case{true, true, false, true, false},
                         Case{false, true, false, false, true}}) {
        link.error = c.error;
        link.rewards = c.rewards;
        ArrowShopPanel* shop = OpenShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->arrowShopPanel->ActiveSelf(), c.main);
        EXPECT_EQ(shop->utilityPanel->ActiveSelf(), c.main);
        EXPECT_EQ(shop->stamoraErrorPanel->ActiveSelf(), c.errorView);
        EXPECT_EQ(shop->stamoraRewardPanel->ActiveSelf(), c.rewardView);
        shop->SwitchToMainPanel();
        EXPECT_TRUE(shop->arrowShopPanel->ActiveSelf());
        EXPECT_FALSE(shop->stamoraErrorPanel->ActiveSelf() || shop->stamoraRewardPanel->ActiveSelf());
        // The free-coins offer shows only while a video can be played.
        EXPECT_FALSE(shop->videoButton->ActiveSelf());
        VideosAvailable(true);
        // A single frame is enough for the offer to appear, so the open shop keeps asking whether
        // a video can be shown and doesn't decide once on opening.
        Frame();
        EXPECT_TRUE(shop->videoButton->ActiveSelf());
        VideosAvailable(false);
        pm->RemovePanel();
        Seconds(0.6);
    }
}

TEST_F(ArrowShopTest, AVideoForFreeCoinsPaysOnlyOnceItsRewardIsEarned) {
    VideosAvailable(true);
    ArrowShopPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    TapNamed("ButtonFreeCoins");
    ASSERT_EQ(VideosShown(), 1);
    ASSERT_TRUE(Orvane::AdManagement::MobileAdsSdk::IsShowingFullScreenAd());
    EXPECT_EQ(gm->GetCoins(), 20000) << "nothing while the video plays";
    // A skipped video pays nothing.
    ASSERT_TRUE(Orvane::AdManagement::MobileAdsSdk::PressSkip());
    // Time passes before the coins are read again, so a payment arriving late after the skip would
    // be caught too.
    Seconds(0.2);
    EXPECT_EQ(gm->GetCoins(), 20000);
    TapNamed("ButtonFreeCoins");
    ASSERT_EQ(VideosShown(), 2);
    testing::ReadyAds::WatchToTheEnd();
    EXPECT_EQ(gm->GetCoins(), 20000 + Database::GetInt("Video_reward")) << "the game's price, not the network's amount";
    Seconds(0.2);
    EXPECT_EQ(gm->GetCoins(), 20000 + Database::GetInt("Video_reward")) << "paid once";
    Seconds(0.6);
    EXPECT_EQ(shop->currentCoinsShown, gm->GetCoins()) << "the counter runs up";

    // When the service can show none, a press asks for nothing.
    VideosAvailable(false);
    // The handler is called directly, before a frame has run that could hide the offer, to show
    // that the press itself checks for a video. The show count stays at 2.
    Named("ButtonFreeCoins")->GetComponent<ButtonFreeCoins>()->OnButtonPress();
    EXPECT_EQ(VideosShown(), 2);
}

// Reads the real shop file, which must log nothing and list its packs in order of kind, then a
// text in which nearly every entry is wrong. Bad entries are dropped or replaced one at a time, so
// good ones beside them still count.
TEST(ShopContentTest, TheGamesFileReadsCleanAndBadEntriesKeepTheBuiltInValues) {
    {
        // This capture lives in its own block, so the one below starts with no lines from the real
        // file.
        engine::LogCapture log;
        const ShopContent game = ShopContent::Load(engine::GamePaths::Content(kShopFile));
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        ASSERT_EQ(game.packs.size(), 5u);
        for (int k = 0; k < kArrowKinds; ++k) EXPECT_EQ(game.packs[static_cast<std::size_t>(k)].kind, k);
        EXPECT_FALSE(game.kinds[2].upgradeText.empty());
    }
    engine::LogCapture log;
    const ShopContent d = ShopContent::Defaults();
    // Of the four packs only the first fire pack stays, so kind 2 at 90 coins is left. The -5
    // falls back to the built-in price, 999 is taken for kind 4, the life price is text and falls
    // back, and flies cost 12.
    const ShopContent c = ShopContent::Parse(R"({
        "packs": [{"kind": "fire", "amount": 5, "price": 90}, {"kind": "laser", "amount": 5, "price": 9},
                  {"kind": "fire", "amount": 6, "price": 80}, {"kind": "metal", "amount": 0, "price": 9}],
        "upgrades": {"normal": -5, "heavy": 999},
        "life": "cheap", "flies": 12
    })",
                                             "test.json");
    ASSERT_EQ(c.packs.size(), 1u) << "unknown kinds, a second pack of a kind and empty packs are dropped";
    EXPECT_EQ(c.packs[0].kind, 2);
    EXPECT_EQ(c.packs[0].price, 90);
    EXPECT_EQ(c.upgradePrices[0], d.upgradePrices[0]);
    EXPECT_EQ(c.upgradePrices[4], 999);
    EXPECT_EQ(c.lifePrice, d.lifePrice);
    EXPECT_EQ(c.fliesPrice, 12);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Shop content: test.json: life is not a whole number of coins "
                             "from 0 to 1000000; the built-in one is used"));
    // A list at the top level isn't shop content, so the built-in packs are kept.
    EXPECT_EQ(ShopContent::Parse("[1, 2]", "list.json").packs.size(), d.packs.size());
}

}  // namespace
}  // namespace hamfall
