#pragma once

#include "ads/AdManager.h"
#include "ads/AdmobMediator.h"
#include "ads/MobileAdsSdk.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "support/ScriptedAds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace hamfall::testing {

namespace ads = Orvane::AdManagement;

/// A world with an ad manager over a scripted service and an ad network that starts and loads
/// in the frame after it is asked; the log is captured, not echoed.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Log::SetEchoToStderr(false);
        ads::AdManager::ResetStatics();
        ads::AdManager::transport = &transport;
        ads::MobileAdsSdk::Config().initializeDelay = 0;
        ads::MobileAdsSdk::Config().loadDelay = 0;
        ads::MobileAdsSdk::Config().interstitialCloseDelay = 3;
        ads::MobileAdsSdk::Config().rewardedLength = 5;
    }
    void TearDown() override {
        engine::World::Reset();
        ads::AdManager::ResetStatics();
        engine::Log::SetEchoToStderr(true);
    }

    ads::AdManager* MakeManager(const std::function<void(ads::AdManager&)>& extra = {}) {
        return ads::AdManager::Create([&](ads::AdManager& m) {
            m.logging = ads::LoggingMode::Detailed;
            m.serverURL = "http://127.0.0.1:8787";
            m.androidKey = "key";
            m.androidSecret = "secret";
            m.admob.android.appID = "ca-app-pub-test~app";
            if (extra) extra(m);
        });
    }
    /// A manager with `body` applied and the network's first loads delivered.
    ads::AdManager* ReadyManager(const std::string& body = ConfigJson({"admob"}, {"admob"}),
                                 const std::function<void(ads::AdManager&)>& extra = {}) {
        ads::AdManager* m = MakeManager(extra);
        transport.Answer(200, body);
        Frames(3);
        return m;
    }
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine::World::Get().Step(dt);
    }
    /// Real seconds in frames of a tenth of a second.
    void Seconds(double s) {
        const int n = static_cast<int>(s * 10 + 0.5);
        Frames(n, 0.1);
    }
    static int RequestsOf(const std::string& what) {
        int n = 0;
        for (const std::string& r : ads::MobileAdsSdk::Requests()) n += r == what;
        return n;
    }

    ScriptedTransport transport;
    engine::LogCapture log;
};

}  // namespace hamfall::testing
