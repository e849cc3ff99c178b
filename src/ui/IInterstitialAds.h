#pragma once

namespace hamfall {

/// The interstitial ads of the ad service, as the command buttons that leave a panel show them
/// first. Installed by the application; without an ad service there is no ad, and every
/// command goes on at once.
class IInterstitialAds {
public:
    struct Fallback;
    virtual ~IInterstitialAds() = default;

    /// Ads are loaded (the ad manager's static `AdsReady`).
    virtual bool AdsReady() const = 0;
    /// An interstitial may be shown now (`CanShowInterstitial`).
    virtual bool CanShowInterstitial() const = 0;
    /// Shows one (`ShowInterstitial()`).
    virtual void ShowInterstitial() = 0;
    /// One is on screen (`isShowingAd`).
    virtual bool IsShowingAd() const = 0;
};

struct IInterstitialAds::Fallback final : IInterstitialAds {
    bool AdsReady() const override { return false; }
    bool CanShowInterstitial() const override { return false; }
    void ShowInterstitial() override {}
    bool IsShowingAd() const override { return false; }
};

}  // namespace hamfall
