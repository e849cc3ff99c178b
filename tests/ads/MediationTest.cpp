// The configuration fetch and the sources it makes: the request, the answers, the units loaded.

#include "ads/AdManager.h"
#include "ads/AdmobMediator.h"
#include "ads/AdsFixture.h"
#include "ads/MediationData.h"
#include "ads/MobileAdsSdk.h"
#include "engine/SceneManager.h"

#include <gtest/gtest.h>

namespace hamfall::testing {
namespace {

using ads::AdManager;
using ads::AdmobMediator;
using ads::MobileAdsSdk;

// Follows the mediation configuration from the request to the ads it leads to. Making a manager
// starts a fetch, the test transport records the call and holds it until the test answers, and a
// few frames then let the manager read the answer, build its sources and load their units. Results
// are read from the manager, the log and the network's count of requests. The connection check is
// a static hook, and the planned load results must be set before the answer that sets off the
// loads.
TEST(MediationUrl, JoinsWithExactlyOneSlash) {
    struct Case {
        const char* base;
        const char* path;
    } cases[] = {{"http://h/", "/api/x"}, {"http://h", "/api/x"}, {"http://h/", "api/x"}, {"http://h", "api/x"}};
    // All four ways of having or lacking the slash on either side must give the same address.
    for (const Case& c : cases) EXPECT_EQ(AdManager::CreateURL(c.base, c.path), "http://h/api/x") << c.base << c.path;
    // Only one leading slash of the path goes.
    EXPECT_EQ(AdManager::CreateURL("http://h/", "//x"), "http://h//x");
}

TEST_F(AdsTest, RequestCarriesEncodedKeyAndSecretAsSecretsAndNeverLogsThem) {
    MakeManager([](AdManager& m) {
        m.androidKey = "k/y?";
        m.androidSecret = "s cr#t";
    });
    ASSERT_EQ(transport.calls.size(), 1u);
    // The slash, question mark, space and hash are percent-encoded. Left as they are, the slash
    // would split the key into two path parts, and the question mark or hash would end the path
    // early.
    EXPECT_EQ(transport.calls[0].url, "http://127.0.0.1:8787/api/mediation/1/k%2Fy%3F/s%20cr%23t");
    const auto& secrets = transport.calls[0].secrets;
    // Both the encoded and the plain forms are handed over, because either could turn up in a text
    // that gets logged.
    for (const char* s : {"k%2Fy%3F", "s%20cr%23t", "k/y?", "s cr#t"})
        EXPECT_NE(std::find(secrets.begin(), secrets.end(), s), secrets.end()) << s;
    transport.Answer(200, ConfigJson({"admob"}, {"admob"}));
    Frames(3);
    // Searching for just the tail of the secret also catches a line in which only its beginning
    // was masked.
    for (const engine::LogLine& line : log.Lines()) {
        EXPECT_EQ(line.text.find("cr#t"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("cr%23t"), std::string::npos) << line.text;
    }
    EXPECT_TRUE(log.Contains("Getting mediation data..."));
    EXPECT_TRUE(log.Contains("Mediation App Version: 7"));
}

TEST_F(AdsTest, OnlyOneFetchRunsAndItWaitsForAConnection) {
    bool online = false;
    // The hook holds the local by reference, so changing online later is what the manager sees at
    // its next check.
    AdManager::hasConnection = [&] { return online; };
    AdManager* m = MakeManager();
    EXPECT_TRUE(log.Contains("Waiting for connection..."));
    Frames(5);
    EXPECT_TRUE(transport.calls.empty());
    // Must not queue a second fetch: after the connection returns, exactly one call is expected.
    m->GetMediationInfo();  // one is running already
    online = true;
    Frames(2);
    EXPECT_TRUE(log.Contains("Connection restored..."));
    ASSERT_EQ(transport.calls.size(), 1u);
    // A fetch that is out already counts as an update, so nothing else should start one.
    EXPECT_FALSE(m->ShouldUpdateMediationInfo());
    transport.Answer(200, ConfigJson({"admob"}, {"admob"}));
    Frames(3);
    EXPECT_FALSE(m->IsFetching());
    EXPECT_TRUE(AdManager::AdsReady());

    // Cleared while a fetch is out: the fetch ends, and its late answer changes nothing.
    m->GetMediationInfo();
    ASSERT_TRUE(m->IsFetching());
    m->ClearMediationInfo();
    EXPECT_FALSE(m->IsFetching());
    EXPECT_FALSE(AdManager::AdsReady());
    // Answers the call made before the clearing. If the ended fetch still took it, the sources
    // would come back after the game had dropped them.
    transport.Answer(200, ConfigJson({"admob"}, {"admob"}));
    Frames(3);
    EXPECT_FALSE(AdManager::AdsReady());
    EXPECT_TRUE(m->mediators.empty());
}

// A request that gets no answer because the connection is gone (the game started before the
// service, or offline) waits for the connection and asks again; one that gets none while the
// connection still looks fine ends, and a later scene load asks anew.
TEST_F(AdsTest, AFetchLeftUnansweredForWantOfAConnectionWaitsAndAsksAgain) {
    for (const bool onlineAfterFailure : {false, true}) {
        SCOPED_TRACE(onlineAfterFailure ? "the connection looks fine" : "the connection is gone");
        // The test framework has run SetUp once before the body, so each round sets up again by
        // hand and clears the log and calls left over.
        SetUp();
        log.Clear();
        transport.calls.clear();
        bool online = true;
        AdManager::hasConnection = [&] { return online; };
        AdManager* m = MakeManager();
        ASSERT_EQ(transport.calls.size(), 1u);
        // The connection changes only after the request has gone out, so the wait at the start of
        // a fetch is not what is tested here.
        online = onlineAfterFailure;
        transport.Unanswered();
        Frames(5);
        // No answer is reported as status 0 with an empty body.
        EXPECT_TRUE(log.Contains("Mediation info recieved: 0 - "));
        EXPECT_EQ(m->IsFetching(), !onlineAfterFailure);
        EXPECT_EQ(log.Contains("Waiting for connection..."), !onlineAfterFailure);
        // The unanswered call has left the list, so a call that turns up later is a new request.
        EXPECT_TRUE(transport.calls.empty());
        online = true;
        Frames(2);
        if (!onlineAfterFailure) {
            EXPECT_TRUE(log.Contains("Connection restored..."));
            ASSERT_EQ(transport.calls.size(), 1u) << "no second request once the connection came back";
            transport.Answer(200, ConfigJson({"admob"}, {"admob"}));
            Frames(3);
            EXPECT_TRUE(AdManager::AdsReady());
        } else {
            // With a good connection the failure ends the fetch, and asking again at once could go
            // on without end against a dead service.
            EXPECT_TRUE(transport.calls.empty()) << "asked again with no reason to";
            EXPECT_FALSE(AdManager::AdsReady());
        }
        EXPECT_FALSE(m->IsFetching());
        TearDown();
    }
}

TEST_F(AdsTest, AnswersThatAreNotAConfiguration) {
    // 500 before any configuration: no ads; 500 after one: everything as it was.
    AdManager* m = MakeManager();
    transport.Answer(500, "oops");
    Frames(3);
    EXPECT_FALSE(AdManager::AdsReady());
    EXPECT_TRUE(m->mediators.empty());
    EXPECT_TRUE(log.Contains("Mediation info recieved: 500 - oops"));

    // An unreadable 200 before any configuration ends after its log line.
    m->GetMediationInfo();
    transport.Answer(200, "{not json");
    Frames(3);
    EXPECT_FALSE(AdManager::AdsReady());
    EXPECT_TRUE(log.Contains("Could not convert mediation data! Error: the answer is not JSON"));

    m->GetMediationInfo();
    // The timer of 90 marks this configuration, so the checks below can tell that it is still in
    // force.
    transport.Answer(200, ConfigJson({"admob"}, {"admob"}, 90));
    Frames(3);
    ASSERT_TRUE(AdManager::AdsReady());
    // Kept for comparison: the same source later means nothing was rebuilt, a different one means
    // the sources were made anew.
    const auto first = m->GetMediator<AdmobMediator>();

    m->GetMediationInfo();
    transport.Answer(404, "");
    Frames(3);
    // A failed status leaves even the source itself in place, unlike the unreadable 200 that
    // follows.
    EXPECT_EQ(m->GetMediator<AdmobMediator>(), first);

    // Unreadable with one in force: the old configuration stays and its sources are made anew.
    m->GetMediationInfo();
    // Valid JSON with a text where a number belongs, so it passes the parser and is turned down by
    // the check of the member's kind.
    transport.Answer(200, R"({"interstitial_timer": "soon"})");
    Frames(3);
    EXPECT_TRUE(
        log.Contains("Could not convert mediation data! Error: member \"interstitial_timer\" is not a whole number"));
    ASSERT_TRUE(m->MediationData());
    EXPECT_EQ(m->MediationData()->interstitial_timer, 90);
    ASSERT_TRUE(m->GetMediator<AdmobMediator>());
    EXPECT_NE(m->GetMediator<AdmobMediator>(), first);
}

TEST(MediationDataRead, MembersByNameWrongKindsRejected) {
    std::string error;
    const auto full = ads::Common::MediationData::Parse(
        R"({"admob": {"interstitial_ad_unit_id": "i", "smart_banner": "b"}, "interstitial": ["admob", "vungle"],
            "rewarded": [], "interstitial_timer": 30, "app_version": 3, "unknown": 1})",
        error);
    // Members left out keep their defaults, such as the empty rewarded id, and an unknown member
    // is passed over without an error.
    ASSERT_TRUE(full) << error;
    EXPECT_EQ(full->admob.interstitial_ad_unit_id, "i");
    EXPECT_EQ(full->admob.rewarded_video_ad_unit_id, "");
    EXPECT_EQ(full->interstitial, (std::vector<std::string>{"admob", "vungle"}));
    EXPECT_EQ(full->interstitial_timer, 30);

    struct Bad {
        const char* body;
        const char* error;
    } bad[] = {
        {"[]", "the answer is not a JSON object"},
        {R"({"admob": "x"})", "member \"admob\" is not an object"},
        {R"({"admob": {"smart_banner": 5}})", "admob.member \"smart_banner\" is not a text"},
        {R"({"interstitial": ["admob", 1]})", "member \"interstitial\" is not a list of texts"},
        {R"({"app_version": 1.5})", "member \"app_version\" is not a whole number"},
        {R"({"interstitial_timer": 99999999999})", "member \"interstitial_timer\" is not a whole number"},
    };
    // The error names the member at fault, with "admob." in front when it lies inside that object.
    // A number too large for a 32-bit int, such as 99999999999, is refused rather than wrapped.
    for (const Bad& b : bad) {
        EXPECT_FALSE(ads::Common::MediationData::Parse(b.body, error)) << b.body;
        EXPECT_EQ(error, b.error) << b.body;
    }
}

TEST_F(AdsTest, SourceTakesPartOnlyInTheListsThatNameIt) {
    struct Case {
        std::vector<std::string> interstitial, rewarded;
        int interstitialRequests, rewardedRequests;
        bool source;
    } cases[] = {
        {{"admob"}, {"admob"}, 1, 1, true},
        {{}, {"admob"}, 0, 1, true},
        {{"vungle", "admob"}, {}, 1, 0, true},
        {{"vungle"}, {"chartboost"}, 0, 0, false},
    };
    // Each case needs a fresh manager and fresh request counts, hence the fixture's set-up and
    // tear-down inside the loop.
    for (const Case& c : cases) {
        SetUp();
        AdManager* m = ReadyManager(ConfigJson(c.interstitial, c.rewarded));
        EXPECT_EQ(RequestsOf("interstitial inter-unit"), c.interstitialRequests);
        EXPECT_EQ(RequestsOf("rewarded reward-unit"), c.rewardedRequests);
        // One list naming the source is enough to make it, in any place in that list. Named by
        // neither, it is not made at all.
        EXPECT_EQ(static_cast<bool>(m->GetMediator<AdmobMediator>()), c.source);
        // Being ready means that a configuration is in force, even one that leaves no source to
        // show ads.
        EXPECT_TRUE(AdManager::AdsReady());
        TearDown();
    }
}

TEST_F(AdsTest, ExtraUnitsLoadBesideTheDefaultButOnlyTheDefaultReportsReadiness) {
    // The default interstitial finds no ad; the extra one loads.
    MobileAdsSdk::Config().nextLoads = {"No fill", "", "", ""};
    AdManager* m = ReadyManager(ConfigJson({"admob"}, {"admob"}), [](AdManager& m) {
        // The default id is repeated here on purpose. It must be refused, or the same unit would
        // be requested twice.
        m.admob.android.extraInterstitialIDs = {"inter-unit", "inter-extra"};
        m.admob.android.extraRewardedIDs = {"reward-extra"};
    });
    EXPECT_EQ(RequestsOf("interstitial inter-unit"), 1);
    EXPECT_EQ(RequestsOf("interstitial inter-extra"), 1);
    EXPECT_EQ(RequestsOf("rewarded reward-extra"), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "AdmobMediator: Interstitial id inter-unit can not be used as extra id because it "
                             "matches the default id!"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Admob interstitial failed to load: No fill (inter-unit)"));
    EXPECT_TRUE(log.Contains("Admob interstitial has been loaded: (inter-extra)"));
    // The extra interstitial did load, but readiness under "admob" speaks for the default unit
    // alone, and that one failed.
    EXPECT_TRUE(m->interstitials.empty());
    EXPECT_EQ(m->rewardedAds.count("admob"), 1u);
    EXPECT_TRUE(m->CanShowExtraAdmobRewarded(0));
    // There is one extra rewarded unit, at index 0. Index 3 does not exist and has to be passed
    // over, not read.
    EXPECT_EQ(m->FindExtraAdmobRewarded({3, 0}), 0);
}

TEST_F(AdsTest, AppIdLeftEmptyMakesASourceThatLoadsNothing) {
    AdManager* m = ReadyManager(ConfigJson({"admob"}, {"admob"}), [](AdManager& m) { m.admob.android.appID = ""; });
    EXPECT_TRUE(AdManager::AdsReady());
    ASSERT_TRUE(m->GetMediator<AdmobMediator>());
    // The source exists so the manager can go on working with it, but without an app id it asks
    // the network for nothing.
    EXPECT_FALSE(m->GetMediator<AdmobMediator>()->Initialized());
    EXPECT_TRUE(MobileAdsSdk::Requests().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Trying to initialize Admob but the appID is not set!"));
}

TEST_F(AdsTest, FailedLoadRetriesAfterTenSecondsUntilTheSourceIsDropped) {
    // The interstitial fails first, the rewarded ad loads, and the last entry serves the retry.
    MobileAdsSdk::Config().nextLoads = {"Network error", "", ""};
    AdManager* m = ReadyManager(ConfigJson({"admob"}, {"admob"}));
    EXPECT_EQ(RequestsOf("interstitial inter-unit"), 1);
    EXPECT_TRUE(m->interstitials.empty());
    Seconds(9.5);
    EXPECT_EQ(RequestsOf("interstitial inter-unit"), 1);
    // 10.5 seconds after the failure, so the retry at ten has just run.
    Seconds(1);
    EXPECT_EQ(RequestsOf("interstitial inter-unit"), 2);
    EXPECT_EQ(m->interstitials.count("admob"), 1u);

    // A source whose retries are pending is dropped: they end without asking again.
    m->GetMediationInfo();
    // Set while the fetch is out, so the failures fall on the loads of the source that the next
    // answer creates.
    MobileAdsSdk::Config().nextLoads = {"Network error", "Network error"};
    transport.Answer(200, ConfigJson({"admob"}, {"admob"}));
    Frames(3);
    const int interstitialsAsked = RequestsOf("interstitial inter-unit");
    const int rewardedAsked = RequestsOf("rewarded reward-unit");
    // Dropped halfway through the ten-second wait. With the 12 seconds below, 17 pass in all, well
    // beyond the time when a retry would have asked.
    Seconds(5);
    m->ClearMediationInfo();
    EXPECT_FALSE(AdManager::AdsReady());
    EXPECT_TRUE(m->mediators.empty());
    Seconds(12);
    EXPECT_EQ(RequestsOf("interstitial inter-unit"), interstitialsAsked);
    EXPECT_EQ(RequestsOf("rewarded reward-unit"), rewardedAsked);
}

TEST_F(AdsTest, FetchesAgainOnSceneLoadAndFocusOnlyAfterFortyFiveMinutes) {
    engine::SceneManager::Register("menu", [] {});
    AdManager* m = ReadyManager();
    ASSERT_TRUE(transport.calls.empty());
    // The configuration is fresh, so neither a scene load nor a return of focus may fetch.
    engine::SceneManager::LoadSceneNow("menu");
    m->OnApplicationFocus(true);
    EXPECT_TRUE(transport.calls.empty());
    // Two frames of 1350 seconds make 2700, exactly 45 minutes.
    Frames(2, 45 * 60 / 2.0);
    engine::SceneManager::LoadSceneNow("menu");
    EXPECT_EQ(transport.calls.size(), 1u);
    transport.Answer(200, ConfigJson({"admob"}, {"admob"}));
    Frames(2);
    Frames(2, 45 * 60 / 2.0);
    // The time is up again, so only this switch can be holding back the fetch on focus.
    m->updateOnAppFocus = false;
    m->OnApplicationFocus(true);
    EXPECT_TRUE(transport.calls.empty());
    m->updateOnAppFocus = true;
    m->OnApplicationFocus(true);
    EXPECT_EQ(transport.calls.size(), 1u);
}

}  // namespace
}  // namespace hamfall::testing
