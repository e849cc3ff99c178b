// The link manager over the real client and the platform played on the loopback: what a day
// start asks for, the bundles an achievement list queues, the collection chain one request at a
// time, the link errors the shop is told of and those it is not, and the links it opens.

#include "engine/ExternalLinks.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "rewardlink/RewardLinkService.h"
#include "rewardlink/StamoraManager.h"
#include "rewardlink/StamoraService.h"
#include "rewardlink/StamoraTokenStore.h"

#include "support/MenuUiTest.h"
#include "support/StamoraPlatform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace hamfall {
namespace {

using namespace std::chrono_literals;
using testing::StamoraPlatform;
using Route = StamoraPlatform::Route;
using ErrorCode = StamoraService::ErrorCode;
using State = StamoraService::State;

constexpr const char* kSmall = "stamora-walk-small";
constexpr const char* kMedium = "stamora-run-medium";

// An achievement list as the platform writes it.
std::string List(const std::vector<std::pair<std::string, std::string>>& achievements) {
    std::string body = "[";
    for (const auto& [uuid, reward] : achievements)
        body += (body.size() > 1 ? "," : "") + std::string(R"({"uuid":")") + uuid + R"(","rewardUuid":")" + reward +
                R"(","achievedOn":"2027-01-02T08:00:00Z"})";
    return body + "]";
}

class StamoraManagerTest : public testing::MenuUiTest {
protected:
    void SetUp() override {
        MenuUiTest::SetUp();
        engine::GamePaths::SetRoot(HAMFALL_SOURCE_DIR);
        // Nobody confirms a connection here unless a test says so.
        platform.Set(Route::Poll, [](const httplib::Request&, httplib::Response& res) { res.status = 428; });
    }
    void TearDown() override {
        engine::HttpClient::ShutdownDefault();
        MenuUiTest::TearDown();
    }

    // The client (linked when `linked`) and the manager of a day scene, started.
    void Start(bool linked) {
        if (linked) {
            StamoraTokenStore::Save("tok");
            engine::PlayerPrefs::SetString("Stamora_Username", "runner");
        }
        {
            engine::World::BuildScope scope;
            client = StamoraService::Create([this](StamoraService& s) {
                s.VendorID = "V";
                s.ProductID = "P";
                s.baseURL = platform.Base();
            });
            manager = engine::GameObject::Create("StamoraManager")->AddComponent<StamoraManager>();
        }
        Frame();
    }
    // Every request answered, then a frame for the client to raise its events; as often as it
    // takes for the chain of requests that follow one another to end.
    void Settle() {
        engine::HttpClient& http = engine::HttpClient::Default();
        for (int round = 0; round < 20; ++round) {
            const auto until = std::chrono::steady_clock::now() + 20s;
            while (http.Pending() > 0 && std::chrono::steady_clock::now() < until) {
                http.WaitForOutcome(50ms);
                http.Poll();
            }
            ASSERT_EQ(http.Pending(), 0u) << "the platform did not answer in time";
            Frame();
            Frame();
            if (http.Pending() == 0) return;
        }
    }
    void DayStart() {
        gm->AfterDayStart().Invoke();
        Settle();
    }
    void Achievements(const std::string& body) {
        platform.Set(Route::Achievements, [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
    }
    void CollectStatus(int status) {
        platform.Set(Route::Collect,
                     [status](const httplib::Request&, httplib::Response& res) { res.status = status; });
    }
    // The platform drops a link the player held: the shop is told, and a new connection opens
    // at once.
    void DroppedLink(int status, ErrorCode error, const char* line) {
        Start(true);
        platform.Set(Route::Achievements,
                     [status](const httplib::Request&, httplib::Response& res) { res.status = status; });
        engine::LogCapture log;
        DayStart();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, line));
        EXPECT_TRUE(log.Contains("Stamora is disconnected"));
        EXPECT_EQ(StamoraManager::PendingError(), error);
        EXPECT_TRUE(RewardLinkService().PendingError());
        EXPECT_FALSE(client->IsAuthorized());
        EXPECT_EQ(platform.Count(Route::Connection), 1) << "no new connection after the dropped link";
        EXPECT_EQ(client->CurrentState(), State::Authorization);
        StamoraManager::OnPendingErrorShown();
        EXPECT_FALSE(RewardLinkService().PendingError());
    }
    // Three listed, collects answered `status`: how many collects went out, the line logged.
    // Refused or not, the bundles wait in the shop and the link holds.
    void Collects(int status, std::size_t collects, const char* line) {
        Start(true);
        Achievements(List({{"a-1", kSmall}, {"a-2", kMedium}, {"a-3", kSmall}}));
        CollectStatus(status);
        engine::LogCapture log;
        DayStart();
        EXPECT_EQ(CollectedPaths().size(), collects);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, line));
        EXPECT_EQ(StamoraManager::CollectibleBundleCount(), 3);
        EXPECT_EQ(StamoraManager::PendingError(), ErrorCode::None);
    }
    std::vector<std::string> CollectedPaths() const {
        std::vector<std::string> paths;
        for (const auto& seen : platform.Requests())
            if (seen.route == Route::Collect) paths.push_back(seen.path);
        return paths;
    }

    StamoraPlatform platform;
    StamoraService* client = nullptr;
    StamoraManager* manager = nullptr;
};

TEST_F(StamoraManagerTest, ADayStartWithoutALinkOpensAConnectionOnceUntilItIsConfirmed) {
    Start(false);
    DayStart();
    EXPECT_EQ(platform.Count(Route::Connection), 1);
    EXPECT_EQ(platform.Count(Route::Achievements), 0);
    EXPECT_EQ(client->CurrentState(), State::Authorization);
    EXPECT_EQ(StamoraManager::UserCode(), StamoraPlatform::kUserCode);
    // A connection waiting for its confirmation is not asked for again.
    DayStart();
    EXPECT_EQ(platform.Count(Route::Connection), 1);
}

TEST_F(StamoraManagerTest, ADayStartWithALinkFetchesTheAchievements) {
    Start(true);
    DayStart();
    EXPECT_EQ(platform.Count(Route::Connection), 0);
    EXPECT_EQ(platform.Count(Route::Achievements), 1);
}

// Three listed, one for a reward the game lacks and two for the same bundle: that bundle queued
// twice, one line for the unknown one, and three collects, each after the answer to the one before.
TEST_F(StamoraManagerTest, AListQueuesABundlePerKnownRewardAndCollectsEveryAchievementInTurn) {
    Start(true);
    Achievements(List({{"a-1", kSmall}, {"a-2", "no-such-reward"}, {"a-3", kSmall}}));
    engine::LogCapture log;
    DayStart();
    ASSERT_EQ(StamoraManager::CollectibleBundleCount(), 2);
    for (const StamoraBundle& b : StamoraManager::GetCollectibleBundles()) EXPECT_EQ(b.Id(), kSmall);
    EXPECT_TRUE(log.Contains("reward not found for id: no-such-reward"));
    const std::vector<std::string> collected = CollectedPaths();
    ASSERT_EQ(collected.size(), 3u);
    EXPECT_TRUE(collected[0].find("/a-1/collect") != std::string::npos);
    EXPECT_TRUE(collected[1].find("/a-2/collect") != std::string::npos);
    EXPECT_TRUE(collected[2].find("/a-3/collect") != std::string::npos);
    EXPECT_TRUE(RewardLinkService().RewardsWaiting());

    // A later list adds to what waits; claiming the last empties the queue.
    Achievements(List({{"b-1", kMedium}}));
    DayStart();
    EXPECT_EQ(StamoraManager::CollectibleBundleCount(), 3);
    for (const StamoraBundle& b : StamoraManager::GetCollectibleBundles()) StamoraManager::OnBundleClaimed(b);
    StamoraManager::OnBundlesCollected();
    EXPECT_FALSE(RewardLinkService().RewardsWaiting());
}

// The platform counts an achievement as collected once it is listed: the rewards waiting for the
// shop are kept in the save, so quitting before the shop loses none, and a claim takes its
// bundle off the saved queue in the same write as its goods.
TEST_F(StamoraManagerTest, TheRewardsWaitingSurviveTheGameAndEachClaimLeavesTheSavedQueue) {
    Start(true);
    Achievements(List({{"a-1", kSmall}, {"a-2", kMedium}, {"a-3", "no-such-reward"}}));
    DayStart();
    ASSERT_EQ(StamoraManager::CollectibleBundleCount(), 2);
    ASSERT_TRUE(store->Reopen());
    EXPECT_EQ(engine::PlayerPrefs::GetString(StamoraManager::kQueueKey), std::string(kSmall) + "\n" + kMedium);

    // The next run: a fresh process finds the queue in the save.
    StamoraManager::ResetStatics();
    engine::Destroy(&manager->GetGameObject());
    Frame();
    {
        engine::World::BuildScope scope;
        manager = engine::GameObject::Create("StamoraManager")->AddComponent<StamoraManager>();
    }
    Frame();
    const std::vector<StamoraBundle> waiting = StamoraManager::GetCollectibleBundles();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].Id(), kSmall);
    EXPECT_EQ(waiting[1].Id(), kMedium);

    const int coins = gm->GetCoins();
    {
        engine::PlayerPrefs::SaveScope claim;
        waiting[0].CollectRewards();
        StamoraManager::OnBundleClaimed(waiting[0]);
    }
    ASSERT_TRUE(store->Reopen());
    EXPECT_EQ(engine::PlayerPrefs::GetString(StamoraManager::kQueueKey), kMedium);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::amountOfCoins.name), coins + 200);
    StamoraManager::OnBundleClaimed(waiting[1]);
    ASSERT_TRUE(store->Reopen());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(StamoraManager::kQueueKey));
}

// A list that arrives while the reward view is on show (the day start's fetch comes a few frames
// after the shop opened) waits for the next shop instead of going with the view's last claim.
TEST_F(StamoraManagerTest, BundlesQueuedWhileTheViewIsOnShowWaitForTheNextShop) {
    Start(true);
    Achievements(List({{"a-1", kSmall}}));
    DayStart();
    const std::vector<StamoraBundle> shown = StamoraManager::GetCollectibleBundles();
    Achievements(List({{"b-1", kMedium}}));
    DayStart();
    for (const StamoraBundle& b : shown) StamoraManager::OnBundleClaimed(b);
    StamoraManager::OnBundlesCollected();
    ASSERT_EQ(StamoraManager::CollectibleBundleCount(), 1);
    EXPECT_EQ(StamoraManager::GetCollectibleBundles()[0].Id(), kMedium);
}

TEST_F(StamoraManagerTest, ACollectAlreadyCollectedStopsTheChainUntilTheNextList) {
    Collects(412, 1u, "Can not collect achievement: already collected or expired.");
}

TEST_F(StamoraManagerTest, ACollectOfAnUnknownAchievementStopsTheChain) {
    Collects(428, 1u, "Can not collect achievement: achievement is unknown.");
}

TEST_F(StamoraManagerTest, ACollectThatFailsOutsideTheErrorMapGoesOnWithTheNext) {
    Collects(500, 3u, "Could not collect item: stamora-run-medium");
}

// A connection that fails while not linked is no news for the shop: the link panel says the
// platform is out of reach, and the next day start tries again.
TEST_F(StamoraManagerTest, ALinkTheTokenOfWhichIsUnknownIsToldAndReopened) {
    DroppedLink(404, ErrorCode::TokenOrProductIsNotRegistered, "Error: token or product is not registered.");
}

TEST_F(StamoraManagerTest, AGameDroppedByThePlatformIsToldAndReopened) {
    DroppedLink(410, ErrorCode::GameDeletedOrInactive, "Error: game is disconneced from stamora or is inactive.");
}

TEST_F(StamoraManagerTest, AFailedConnectionWithoutALinkIsNoNewsForTheShopAndTheNextDayTriesAgain) {
    Start(false);
    platform.Set(Route::Connection, [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    engine::LogCapture log;
    DayStart();
    EXPECT_EQ(StamoraManager::PendingError(), ErrorCode::None);
    EXPECT_FALSE(RewardLinkService().PendingError());
    EXPECT_TRUE(StamoraManager::PlatformUnreachable());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Error: token or product is not registered."));
    EXPECT_TRUE(log.Contains("Stamora: no connection could be opened; the game tries again at the next day start"));
    platform.Set(Route::Connection,
                 [](const httplib::Request&, httplib::Response& res) { StamoraPlatform::Connected(res); });
    DayStart();
    EXPECT_EQ(platform.Count(Route::Connection), 2);
    EXPECT_FALSE(StamoraManager::PlatformUnreachable());
    EXPECT_EQ(StamoraManager::UserCode(), StamoraPlatform::kUserCode);
}

TEST_F(StamoraManagerTest, TheAppCodeIsTheLastSegmentOfTheAppLink) {
    Start(false);
    struct Case {
        const char* link;
        const char* code;
    } cases[] = {{"https://app.stamora.test/connect/AB12CD", "AB12CD"}, {"AB12CD", ""}, {"https://x/", ""}};
    for (const Case& c : cases) {
        manager->OnAuthorization("UC", {1, 2}, c.link);
        EXPECT_EQ(StamoraManager::AppCode(), c.code) << c.link;
        EXPECT_EQ(StamoraManager::AppLink(), c.link);
    }
    StamoraManager::ClearAuthorizationData();
    EXPECT_TRUE(StamoraManager::QrCode().empty());
    EXPECT_TRUE(StamoraManager::AppCode().empty());
}

// The app link and the store page go to the browser; an address from the platform that is no
// web address (another program's scheme, a local file) never leaves the game.
TEST_F(StamoraManagerTest, OnlyWebAddressesOpenAndTheAppNeedsALink) {
    Start(false);
    std::vector<std::string> opened;
    StamoraManager::openURL = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    engine::LogCapture log;
    manager->OpenStamoraApp();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't open stamora app: AppLink is null or empty!"));
    EXPECT_TRUE(opened.empty());
    manager->OnAuthorization("UC", {}, "https://app.stamora.test/connect/AB12CD");
    manager->OpenStamoraApp();
    StamoraManager::storeURL = "https://store.stamora.test/app";
    manager->OpenStamoraStore();
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://app.stamora.test/connect/AB12CD", "https://store.stamora.test/app"}));

    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "stamora://link", "http://example.com/x"})
        EXPECT_FALSE(engine::ExternalLinks::Open(url)) << url;
}

// The game manager lives on across scenes; a day scene's manager that went with its scene is no
// longer called at the next day start.
TEST_F(StamoraManagerTest, AManagerGoneWithItsSceneHearsNoMoreDayStarts) {
    Start(false);
    engine::Destroy(&manager->GetGameObject());
    Frame();
    gm->AfterDayStart().Invoke();
    Settle();
    EXPECT_EQ(platform.Count(Route::Connection), 0);
    EXPECT_EQ(StamoraManager::Instance(), nullptr);
}

}  // namespace
}  // namespace hamfall
