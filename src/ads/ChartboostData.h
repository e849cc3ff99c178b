#pragma once

#include <string>
#include <vector>

namespace Orvane::AdManagement::Common {

/// Chartboost's app data per store; carried for the other builds, not read here.
struct ChartboostData {
    struct PlatformData {
        std::string appID;
        std::string appSignature;
        std::vector<std::string> extraInterstitialLocations;
        std::vector<std::string> extraRewardedLocations;
    };
    int reward = 1500;
    PlatformData android;
    PlatformData ios;
    PlatformData amazon;

    const PlatformData& CurrentPlatform() const { return android; }
};

}  // namespace Orvane::AdManagement::Common
