#pragma once

#include <functional>

namespace hamfall {

/// Where the command buttons reach the ad manager, which is built apart from them: whether ads
/// are loaded, whether an interstitial may be shown now, showing one, and whether one is on
/// screen. The ad manager plugs the members in while it lives and empties them when it goes;
/// an empty hook means no ad, so every command goes on at once.
struct InterstitialHooks {
    /// The ad manager's static `AdsReady`.
    std::function<bool()> adsReady;
    /// `CanShowInterstitial`.
    std::function<bool()> canShowInterstitial;
    /// `ShowInterstitial()`.
    std::function<void()> showInterstitial;
    /// `isShowingAd`.
    std::function<bool()> isShowingAd;

    /// The hooks in use; assign members to plug in.
    static InterstitialHooks& Current();
    /// Every hook back to empty.
    static void Reset();

    /// `adsReady`, false while empty.
    static bool AdsReady();
    /// `canShowInterstitial`, false while empty.
    static bool CanShowInterstitial();
    /// `showInterstitial`, nothing while empty.
    static void ShowInterstitial();
    /// `isShowingAd`, false while empty.
    static bool IsShowingAd();
};

}  // namespace hamfall
