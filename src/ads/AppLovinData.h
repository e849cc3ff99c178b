#pragma once

#include <string>

namespace Orvane::AdManagement::Common {

/// AppLovin's zones; carried for the other builds, not read here.
struct AppLovinData {
    std::string interstitialZone;
    std::string rewardedZone;
};

}  // namespace Orvane::AdManagement::Common
