#pragma once

#include "ads/AdRequest.h"
#include "ads/FullScreenAd.h"

namespace Orvane::AdManagement {

/// A full-screen ad between two screens of the game.
class InterstitialAd : public FullScreenAd {
public:
    /// `done` gets the ad, or none and the network's message.
    using LoadDone = std::function<void(std::shared_ptr<InterstitialAd> ad, std::string error)>;
    static void Load(const std::string& unitId, const AdRequest& request, LoadDone done);
    void Show();

    explicit InterstitialAd(std::string unitId) : FullScreenAd(Kind::Interstitial, std::move(unitId)) {}
};

}  // namespace Orvane::AdManagement
