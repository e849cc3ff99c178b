#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Orvane::AdManagement::Common {

/// The mediation configuration the service answers with: which sources to ask, in which order,
/// how long between interstitials, and the ad units per network. Read by member name; a missing
/// member keeps its default, a member of the wrong kind makes the whole answer unreadable.
struct MediationData {
    struct Chartboost {
        std::string app_id;
        std::string app_signature;
    };
    struct Applovin {
        std::string app_bundle_id_or_package_name;
        std::string sdk_key;
    };
    struct Admob {
        std::string interstitial_ad_unit_id;
        std::string rewarded_video_ad_unit_id;
        std::string smart_banner;
    };
    struct Vungle {
        std::string app_id;
        std::string interstitial_placement_id;
        std::string rewarded_placement_id;
    };
    struct AdColony {
        std::string app_id;
        std::string interstitial_video_zone_id;
        std::string rewarded_video_zone_id;
    };

    std::string version;
    Chartboost chartboost;
    Applovin applovin;
    Admob admob;
    Vungle vungle;
    AdColony adcolony;
    int interstitial_timer = 0;
    std::vector<std::string> interstitial;
    std::vector<std::string> rewarded;
    int app_version = 0;

    /// Reads `body`; on failure returns nothing and says why in `error`.
    static std::optional<MediationData> Parse(const std::string& body, std::string& error);

    bool InInterstitialList(const std::string& provider) const;
    bool InRewardedList(const std::string& provider) const;
};

}  // namespace Orvane::AdManagement::Common
