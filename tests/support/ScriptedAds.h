#pragma once

#include "ads/AdManager.h"
#include "ads/IMediationTransport.h"
#include "ads/MobileAdsSdk.h"
#include "engine/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace hamfall::testing {

/// A mediation service a test answers by hand: it keeps each request until told what to say.
struct ScriptedTransport final : Orvane::AdManagement::IMediationTransport {
    struct Call {
        std::string url;
        std::vector<std::string> secrets;
        Done done;
    };
    std::vector<Call> calls;

    void Get(std::string url, std::vector<std::string> secrets, Done done) override {
        calls.push_back({std::move(url), std::move(secrets), std::move(done)});
    }
    /// Answers the oldest open request.
    void Answer(int status, const std::string& body) {
        ASSERT_FALSE(calls.empty()) << "no request to answer";
        Call call = std::move(calls.front());
        calls.erase(calls.begin());
        call.done(status, body, true);
    }
    /// Fails the oldest open request with no answer, as a refused connection does.
    void Unanswered() {
        ASSERT_FALSE(calls.empty()) << "no request to fail";
        Call call = std::move(calls.front());
        calls.erase(calls.begin());
        call.done(0, "", false);
    }
};

/// A configuration as the service would send it.
inline std::string ConfigJson(const std::vector<std::string>& interstitial, const std::vector<std::string>& rewarded,
                              int timer = 60, const std::string& smartBanner = "banner-unit") {
    nlohmann::json j = {{"version", "1"},
                        {"admob",
                         {{"interstitial_ad_unit_id", "inter-unit"},
                          {"rewarded_video_ad_unit_id", "reward-unit"},
                          {"smart_banner", smartBanner}}},
                        {"interstitial_timer", timer},
                        {"interstitial", interstitial},
                        {"rewarded", rewarded},
                        {"app_version", 7}};
    return j.dump();
}

/// The game's ad manager (the scene's, or a new one) with a configuration applied and no
/// interval to wait, over the simulated network answering at once, for the screens that show
/// ads. Step a frame or two after Start for the first ads to load.
struct ReadyAds {
    Orvane::AdManagement::AdManager* Start(float interstitialCloseDelay = 1, float rewardedLength = 1) {
        using namespace Orvane::AdManagement;
        AdManager::ResetStatics();
        MobileAdsSdk::Config().initializeDelay = 0;
        MobileAdsSdk::Config().loadDelay = 0;
        MobileAdsSdk::Config().interstitialCloseDelay = interstitialCloseDelay;
        MobileAdsSdk::Config().rewardedLength = rewardedLength;
        AdManager* m = AdManager::Create();
        m->logging = LoggingMode::Disabled;
        m->adsEnabled = true;
        m->interstitialsEnabled = true;
        m->admob.android.appID = "ca-app-pub-test~app";
        m->overrideInstallInterstitialTime = m->overrideFirstInterstitialTime = false;
        m->OnMediationInfoRecieved(200, ConfigJson({"admob"}, {"admob"}, 0));
        return m;
    }

    /// Plays the open rewarded video to its end, its reward delivered, and closes it.
    static void WatchToTheEnd() {
        using Orvane::AdManagement::MobileAdsSdk;
        for (int i = 0; i < 1000 && !MobileAdsSdk::PressClose(); ++i) engine::World::Get().Step(0.05);
        engine::World::Get().Step(0.05);
    }
};

}  // namespace hamfall::testing
