#pragma once

#include "ads/AdRequest.h"
#include "ads/FullScreenAd.h"

namespace Orvane::AdManagement {

/// A full-screen ad that pays a reward when watched to its end.
class RewardedAd : public FullScreenAd {
public:
    using LoadDone = std::function<void(std::shared_ptr<RewardedAd> ad, std::string error)>;
    static void Load(const std::string& unitId, const AdRequest& request, LoadDone done);
    /// `onReward` runs with the network's amount when the player has watched to the end.
    void Show(std::function<void(double amount)> onReward);

    explicit RewardedAd(std::string unitId) : FullScreenAd(Kind::Rewarded, std::move(unitId)) {}
};

}  // namespace Orvane::AdManagement
