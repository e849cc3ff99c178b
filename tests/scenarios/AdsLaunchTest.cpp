// The ads through the real game: the house-ad network with the configuration the game holds for
// trials, the menu's banner, and the switches of the command line.

#include "support/GameLaunch.h"

#include <gtest/gtest.h>

namespace hamfall::testing {
namespace {

class AdsLaunchTest : public GameLaunch {};

TEST_F(AdsLaunchTest, OfflineAdsLoadAndTheMenuShowsItsBannerUnlessAdsAreOff) {
    // The first launch plays the intro; the menu comes with the second.
    Run("intro",
        "{\"when\": \"ButtonSkipIntro\", \"after\": 0.5, \"tap\": \"ButtonSkipIntro\"}\n"
        "{\"after\": 3, \"quit\": true}\n");
    const std::string shown = File("shown.json");
    Launch offline = Run("offline",
                         "{\"when\": \"Banner local-test-banner\", \"after\": 0.5, \"dump\": \"" + shown +
                             "\"}\n{\"after\": 0.1, \"quit\": true}\n",
                         "--ads-offline");
    EXPECT_EQ(offline.exitCode, 0);
    const nlohmann::json dump = Read(shown);
    ASSERT_TRUE(dump.contains("singletons")) << "the banner never showed";
    const nlohmann::json& ads = dump["singletons"]["AdManager"];
    EXPECT_TRUE(ads["adsReady"].get<bool>());
    EXPECT_EQ(ads["banners"], 1);
    EXPECT_EQ(ads["rewardedAds"], 1);
    EXPECT_EQ(ads["interstitials"], 1);
    EXPECT_GT(ads["interstitialTimeLeft"].get<double>(), 170) << "no interstitial soon after start";
    const nlohmann::json* banner = Object(dump, "Banner local-test-banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE((*banner)["active"].get<bool>());

    Launch off = Run("off", "{\"when\": \"MenuScript\", \"after\": 3, \"quit\": true}\n", "--ads-offline --no-ads");
    EXPECT_EQ(off.exitCode, 0);
    EXPECT_FALSE(off.dump["singletons"]["AdManager"]["adsEnabled"].get<bool>());
    EXPECT_FALSE(off.dump["singletons"]["AdManager"]["adsReady"].get<bool>());
    EXPECT_EQ(Object(off.dump, "Banner local-test-banner"), nullptr);
}

}  // namespace
}  // namespace hamfall::testing
