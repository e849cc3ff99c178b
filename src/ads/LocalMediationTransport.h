#pragma once

#include "ads/IMediationTransport.h"

namespace Orvane::AdManagement {

/// A mediation "service" inside the game, for trials without one: every request is answered at
/// once with a configuration that takes AdMob's test units for interstitials and rewarded ads,
/// so the simulated network's house ads show on their own.
class LocalMediationTransport final : public IMediationTransport {
public:
    void Get(std::string url, std::vector<std::string> secrets, Done done) override;
    /// The configuration it answers with.
    static std::string Configuration();
};

}  // namespace Orvane::AdManagement
