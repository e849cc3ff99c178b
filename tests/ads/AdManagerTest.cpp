// The ad manager's rules: the interstitial interval, the order of sources, rewards, the shroud,
// and the game's time and sound while an ad covers the screen.

#include "ads/AdManager.h"
#include "ads/AdmobMediator.h"
#include "ads/AdsFixture.h"
#include "ads/MobileAdsSdk.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hamfall::testing {
namespace {

using ads::AdManager;
using ads::AdmobMediator;
using ads::MobileAdsSdk;

// A source that only reports what a test tells it to.
struct FakeSource final : ads::Mediator {
    explicit FakeSource(std::string name) : name(std::move(name)) {}
    std::string name;
    int interstitialsShown = 0;
    std::string Provider() const override { return name; }
    bool CanShowInterstitial() const override { return true; }
    bool CanShowRewarded() const override { return true; }
    void ShowInterstitial() override { ++interstitialsShown; }
    void ShowRewarded() override {}
    // Earn and Ready raise the base class's notices by hand, so a test picks the moment at which a
    // source reports.
    void Earn(int amount) { RewardEarned(amount); }
    void Ready() { InterstitialReady(); }
};

TEST_F(AdsTest, FirstIntervalAfterAConfigurationFollowsTheInstallKeyAndTheOverrides) {
    // The first match decides: no install key and the install override on gives 300 seconds,
    // otherwise the first-interval override gives 180, otherwise the configuration's own 60
    // stands.
    struct Case {
        bool installed, overrideInstall, overrideFirst;
        float expected;
    } cases[] = {
        {false, true, true, 300}, {true, true, true, 180},   {false, false, true, 180},
        {true, true, false, 60},  {false, false, false, 60},
    };
    for (const Case& c : cases) {
        // The test framework runs SetUp and TearDown once around the whole test, so each case
        // calls its own pair to begin with a fresh world and fresh statics.
        SetUp();
        // The manager writes the install key itself, as checked below. Left over from the previous
        // case, it would make this one count as installed.
        engine::PlayerPrefs::DeleteAll();
        if (c.installed) engine::PlayerPrefs::SetInt("AdManagerFirstInstall", 1);
        AdManager* m = MakeManager([&](AdManager& m) {
            m.overrideInstallInterstitialTime = c.overrideInstall;
            m.overrideFirstInterstitialTime = c.overrideFirst;
        });
        transport.Answer(200, ConfigJson({"admob"}, {"admob"}, 60));
        // A frame of zero length handles the answer without taking any time off the interval, so
        // the full value can be compared.
        Frames(1, 0);
        EXPECT_FLOAT_EQ(m->InterstitialTimeLeft(), c.expected) << c.installed << c.overrideInstall << c.overrideFirst;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("AdManagerFirstInstall"), 1);
        TearDown();
    }
}

TEST_F(AdsTest, InterstitialWaitsForItsIntervalAndItsNextLoad) {
    AdManager* m = ReadyManager(ConfigJson({"admob"}, {"admob"}, 60));
    // A loaded interstitial is entered under its source's name; showing it takes the entry out
    // again.
    ASSERT_EQ(m->interstitials.count("admob"), 1u);
    EXPECT_FALSE(m->CanShowInterstitial());
    // The interval runs in real time, the game's pause notwithstanding.
    engine::Time::SetTimeScale(0);
    // The first interval is 300 seconds here: 299 leave it running and 1.2 more carry it past its
    // end.
    Seconds(299);
    EXPECT_FALSE(m->CanShowInterstitial());
    Seconds(1.2);
    EXPECT_TRUE(m->IsInterstitialTimeUp());
    ASSERT_TRUE(m->CanShowInterstitial());

    MobileAdsSdk::Config().loadDelay = 100;  // the next one takes its time
    m->ShowInterstitial();
    EXPECT_TRUE(m->IsShowingAd());
    EXPECT_TRUE(MobileAdsSdk::IsShowingFullScreenAd());
    // From the second ad on, the configured 60 seconds count, and they are set when the ad is
    // shown rather than when it closes.
    EXPECT_FLOAT_EQ(m->InterstitialTimeLeft(), 60);
    EXPECT_TRUE(m->interstitials.empty());
    // No time runs down while the ad shows.
    Seconds(30);
    EXPECT_FLOAT_EQ(m->InterstitialTimeLeft(), 60);
    ASSERT_TRUE(MobileAdsSdk::PressClose());
    Frames(1);
    EXPECT_FALSE(m->IsShowingAd());
    EXPECT_EQ(RequestsOf("interstitial inter-unit"), 2);  // asked again at once
    // The load asked for at the close takes 100 seconds. After 61 the interval of 60 is over but
    // no ad is there; after 101 both conditions hold.
    Seconds(61);
    EXPECT_TRUE(m->IsInterstitialTimeUp());
    EXPECT_FALSE(m->CanShowInterstitial());  // time is up, but nothing has loaded
    Seconds(40);
    EXPECT_TRUE(m->CanShowInterstitial());
}

TEST_F(AdsTest, SourcesAreAskedInTheConfigurationsOrderAndOnlyWhenListed) {
    // An interval of 0 with both overrides off takes waiting out of the picture, so the list and
    // the reports alone decide what is shown.
    AdManager* m = ReadyManager(ConfigJson({"vungle", "chartboost"}, {}, 0), [](AdManager& m) {
        m.overrideInstallInterstitialTime = m.overrideFirstInterstitialTime = false;
    });
    auto vungle = std::make_shared<FakeSource>("vungle");
    auto chartboost = std::make_shared<FakeSource>("chartboost");
    auto stranger = std::make_shared<FakeSource>("adcolony");
    // Replaces the manager's own sources. They are held in the reverse of the configured order, so
    // a manager that went by this list would show chartboost first.
    m->mediators = {stranger, chartboost, vungle};
    stranger->Ready();
    EXPECT_TRUE(m->CanShowInterstitial());
    m->ShowInterstitial();
    EXPECT_EQ(stranger->interstitialsShown, 0);  // not in the list: never shown
    // chartboost also reports first, which rules out the order of the reports as the reason for
    // vungle being shown.
    chartboost->Ready();
    vungle->Ready();
    m->ShowInterstitial();
    EXPECT_EQ(vungle->interstitialsShown, 1);
    EXPECT_EQ(chartboost->interstitialsShown, 0);
    // A source the manager does not hold is not heard.
    auto dropped = std::make_shared<FakeSource>("vungle");
    // It bears a listed name, so the name alone is not enough. The vungle entry was used up by the
    // show above, so an entry found now could come only from this source.
    dropped->Ready();
    EXPECT_EQ(m->interstitials.count("vungle"), 0u);
}

TEST_F(AdsTest, RewardsAreOnePerSourceAndSummedOnTheNextFrame) {
    AdManager* m = ReadyManager();
    auto a = std::make_shared<FakeSource>("a");
    auto b = std::make_shared<FakeSource>("b");
    m->mediators.push_back(a);
    m->mediators.push_back(b);
    std::vector<int> paid;
    engine::Subscription s = m->OnRewardEarnedEvent.Listen([&](int amount) { paid.push_back(amount); });
    // Two reports from one source before the next frame count once: 5 is paid, not 10.
    a->Earn(5);
    a->Earn(5);
    EXPECT_TRUE(paid.empty());
    Frames(1);
    EXPECT_EQ(paid, std::vector<int>{5});
    a->Earn(5);
    b->Earn(7);
    // Different sources add up, and the listener is called once with 5 + 7 = 12.
    Frames(1);
    EXPECT_EQ(paid, (std::vector<int>{5, 12}));
    EXPECT_TRUE(log.Contains("User rewarded by a"));

    // A listener that throws takes every listener with it, and the game goes on.
    engine::Subscription bad = m->OnRewardEarnedEvent.Listen([](int) { throw std::runtime_error("boom"); });
    a->Earn(1);
    Frames(1);
    EXPECT_EQ(m->OnRewardEarnedEvent.Count(), 0u);
    a->Earn(1);
    Frames(1);
    // The three are 5, 12 and the 1 that was paid in the frame of the throw; the second 1 found no
    // listener left.
    EXPECT_EQ(paid.size(), 3u);
}

TEST_F(AdsTest, RewardedVideoPaysAtItsEndAndNotWhenSkipped) {
    AdManager* m = ReadyManager();
    int coins = 0, closed = 0;
    engine::Subscription earned = m->OnRewardEarnedEvent.Listen([&](int amount) { coins += amount; });
    engine::Subscription closing = m->OnRewardedClosedEvent.Listen([&] { ++closed; });
    ASSERT_TRUE(m->CanShowRewarded());
    m->ShowRewarded();
    EXPECT_FALSE(m->CanShowRewarded());
    EXPECT_FALSE(MobileAdsSdk::PressClose());  // no close while it runs
    ASSERT_TRUE(MobileAdsSdk::PressSkip());
    // The notices of the skip reach the manager in the following frames, so the counts are checked
    // after these.
    Frames(2);
    EXPECT_EQ(coins, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(m->IsShowingAd());

    ASSERT_TRUE(m->CanShowRewarded());  // loaded again after the close
    m->ShowRewarded();
    // The fixture's rewarded video lasts 5 seconds, so 5.2 take it past its end while it still
    // covers the screen.
    Seconds(5.2);
    EXPECT_EQ(coins, 1);
    EXPECT_FALSE(m->IsShowingAd());  // an earned reward ends the manager's showing
    EXPECT_FALSE(MobileAdsSdk::PressSkip());
    ASSERT_TRUE(MobileAdsSdk::PressClose());
    Frames(1);
    // The closed event is raised for the skipped video and for the finished one, even though the
    // reward had already ended the manager's showing. The close itself pays nothing more.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(coins, 1);
}

TEST_F(AdsTest, ShroudHidesAfterTenSecondsOfOneAd) {
    AdManager* m = ReadyManager(ConfigJson({"admob"}, {"admob"}), [](AdManager& m) {
        // Created and switched on while the manager is being set up, so that its start has a
        // visible shroud to hide.
        m.shroud = engine::GameObject::Create("Shroud");
        m.shroud->SetActive(true);
    });
    EXPECT_FALSE(m->IsShowingShroud());  // hidden when the manager starts
    m->shroud->SetActive(true);
    m->ShowRewarded();
    Seconds(4.5);
    EXPECT_TRUE(m->IsShowingShroud());
    // Long enough for the last ad to be still running after 10.5 seconds, so that the time limit
    // hides the shroud there and not the end of the ad.
    MobileAdsSdk::Config().rewardedLength = 60;
    m->ShowRewarded();
    MobileAdsSdk::PressSkip();
    Frames(2);
    EXPECT_FALSE(m->IsShowingShroud());
    m->shroud->SetActive(true);
    m->ShowRewarded();
    // The time starts anew with each ad: if the 4.5 seconds of the first one still counted, 4.5 +
    // 9.5 = 14 would have hidden the shroud by now.
    Seconds(9.5);
    EXPECT_TRUE(m->IsShowingShroud());
    Seconds(1);
    EXPECT_FALSE(m->IsShowingShroud());
    EXPECT_TRUE(m->IsShowingAd());
}

// The game stands still under an ad, and only what the manager stilled starts again: a pause
// panel or a focus-loss pause behind the ad keeps the game paused.
TEST_F(AdsTest, TimeAndSoundComeBackOnlyWhereTheManagerStilledThem) {
    // The ways a case goes on after the show. The two focus cases leave the ad on the screen, so
    // time and sound are expected to stay stopped in them.
    enum class End { Close, FocusWhileOpen, FocusOnTheEarnedCard, ShowFails };
    // Time and sound are tracked separately: in the last case the game had stopped its time but
    // not its sound, and just the sound starts again.
    struct Case {
        const char* name;
        float scaleBefore;
        bool audioPausedBefore;
        End end;
        float scaleAfter;
        bool audioPausedAfter;
    } cases[] = {
        {"playing, closed", 1, false, End::Close, 1, false},
        {"slowed, closed", 0.5f, false, End::Close, 0.5f, false},
        {"paused by the game, closed", 0, true, End::Close, 0, true},
        {"playing, focus while open", 1, false, End::FocusWhileOpen, 0, true},
        {"playing, focus on the earned card", 1, false, End::FocusOnTheEarnedCard, 0, true},
        {"playing, show fails", 1, false, End::ShowFails, 1, false},
        {"paused by the game, show fails", 0, false, End::ShowFails, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        AdManager* m = ReadyManager();
        MobileAdsSdk::Config().failShows = c.end == End::ShowFails;
        engine::Time::SetTimeScale(c.scaleBefore);
        engine::Audio::SetPaused(c.audioPausedBefore);
        m->ShowRewarded();
        // Holds for a failing show too: the manager stills the game when it asks for the ad, and
        // the failure is dealt with in the frames below.
        EXPECT_EQ(engine::Time::TimeScale(), 0) << c.name;
        EXPECT_TRUE(engine::Audio::Paused()) << c.name;
        if (c.end == End::Close) MobileAdsSdk::PressSkip();
        if (c.end == End::FocusWhileOpen) m->OnApplicationFocus(true);
        if (c.end == End::FocusOnTheEarnedCard) {
            Seconds(5.2);
            // Makes sure that the case tests what it means to: the manager no longer counts the ad
            // as showing, yet the ad still covers the screen, so regained focus must not start the
            // game.
            ASSERT_FALSE(m->IsShowingAd()) << "the reward was not earned";
            m->OnApplicationFocus(true);
        }
        Frames(2);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), c.scaleAfter) << c.name;
        EXPECT_EQ(engine::Audio::Paused(), c.audioPausedAfter) << c.name;
        TearDown();
    }
}

TEST_F(AdsTest, RegainedFocusAndFailureNoticesLeaveTheGamesOwnPauseAlone) {
    AdManager* m = ReadyManager();
    engine::Time::SetTimeScale(0);  // the pause panel is open
    m->OnApplicationFocus(true);
    Frames(2);
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(log.Contains("AdManager app focus! Timescale: 0, Audio pause: False, Showing ad: False"));
    // A failed load is a closed interstitial to the manager: still nothing to restart.
    MobileAdsSdk::Config().nextLoads = {"No fill"};
    // Asks the source directly, so the failure notice reaches the manager without an ad having
    // been shown and without anything stilled by it.
    m->GetMediator<AdmobMediator>()->RequestInterstitial("inter-unit");
    Frames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Admob interstitial failed to load: No fill (inter-unit)"));
    EXPECT_EQ(engine::Time::TimeScale(), 0);
}

TEST_F(AdsTest, AdsEnabledSwitchRaisesItsEventsOnlyOnChange) {
    AdManager* m = ReadyManager();
    int on = 0, off = 0;
    engine::Subscription a = m->OnAdsEnabled.Listen([&] { ++on; });
    engine::Subscription b = m->OnAdsDisabled.Listen([&] { ++off; });
    // Ads are on already, so this raises nothing. The four calls hold two real changes, one off
    // and one on.
    AdManager::SetAdsEnabled(true);
    AdManager::SetAdsEnabled(false);
    AdManager::SetAdsEnabled(false);
    EXPECT_FALSE(AdManager::AdsReady());
    EXPECT_FALSE(m->CanShowRewarded());
    AdManager::SetAdsEnabled(true);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 1);
    EXPECT_TRUE(log.Contains("Trying to set AdsEnabled to: False, value was: True"));
    // The desktop's interstitial switch leaves the rewarded video.
    m->interstitialsEnabled = false;
    // Takes the first interval of 300 seconds past its end, so the switch is what holds the
    // interstitial back.
    Seconds(301);
    EXPECT_FALSE(m->CanShowInterstitial());
    EXPECT_TRUE(m->CanShowRewarded());
}

TEST_F(AdsTest, LoggingModeDecidesWhichLinesAreWritten) {
    // The modes do not build on each other: Detailed leaves out the line that Basic writes, and
    // some lines belong to both.
    struct Case {
        ads::LoggingMode mode;
        bool basic, detailed, both;
    } cases[] = {{ads::LoggingMode::Disabled, false, false, false},
                 {ads::LoggingMode::Basic, true, false, true},
                 {ads::LoggingMode::Detailed, false, true, true}};
    for (const Case& c : cases) {
        SetUp();
        // The capture lives as long as the whole test, so lines of an earlier case would otherwise
        // be found in this one.
        log.Clear();
        // Runs after the fixture has set Detailed and so replaces it.
        MakeManager([&](AdManager& m) { m.logging = c.mode; });
        transport.Answer(200, ConfigJson({"admob"}, {"admob"}));
        Frames(3);
        EXPECT_EQ(log.Contains("Mediation info recieved: 200"), c.basic) << static_cast<int>(c.mode);
        EXPECT_EQ(log.Contains("Initializing Admob..."), c.detailed) << static_cast<int>(c.mode);
        EXPECT_EQ(log.Contains("Getting mediation data..."), c.both) << static_cast<int>(c.mode);
        // Expected in every mode, Disabled included.
        EXPECT_TRUE(log.Contains("Mediation App Version: 7"));
        TearDown();
    }
}

}  // namespace
}  // namespace hamfall::testing
