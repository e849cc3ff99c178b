/*
 * Answers each configuration request from inside the game with one fixed JSON text, ignoring the
 * URL and the secrets.
 */
#include "ads/LocalMediationTransport.h"

#include <nlohmann/json.hpp>

namespace Orvane::AdManagement {

std::string LocalMediationTransport::Configuration() {
    // Names and kinds must match what MediationData::Parse reads; the braces around "admob" make a
    // list, ["admob"], as ReadList demands.
    const nlohmann::json config = {{"version", "1"},
                                   {"admob",
                                    {{"interstitial_ad_unit_id", "local-test-interstitial"},
                                     {"rewarded_video_ad_unit_id", "local-test-rewarded"},
                                     {"smart_banner", "local-test-banner"}}},
                                   {"interstitial_timer", 60},
                                   {"interstitial", {"admob"}},
                                   {"rewarded", {"admob"}},
                                   {"app_version", 1}};
    return config.dump();
}

void LocalMediationTransport::Get(std::string, std::vector<std::string>, Done done) {
    // `done` runs before Get returns, so a caller must have its own state in place before asking.
    if (done) done(200, Configuration(), true);
}

}  // namespace Orvane::AdManagement
