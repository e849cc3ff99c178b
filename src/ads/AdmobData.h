#pragma once

#include <string>
#include <vector>

namespace Orvane::AdManagement::Common {

/// The AdMob app id and the extra ad units, per store; a build setting.
struct AdmobData {
    struct PlatformData {
        std::string appID;
        std::vector<std::string> extraInterstitialIDs;
        std::vector<std::string> extraRewardedIDs;
    };
    PlatformData android;
    PlatformData ios;

    /// The desktop build plays the Android store's part.
    const PlatformData& CurrentPlatform() const { return android; }
};

}  // namespace Orvane::AdManagement::Common
