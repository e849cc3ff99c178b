#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Orvane::AdManagement {

/// One ad network as the ad manager sees it: it loads its ads, says when its default ones are
/// ready, shows them on request and reports what happens, each notice forwarded to the live
/// manager with this source.
class Mediator : public std::enable_shared_from_this<Mediator> {
public:
    virtual ~Mediator() = default;

    bool Initialized() const { return initialized; }
    bool InterstitialEnabled() const { return interstitialEnabled; }
    bool RewardedEnabled() const { return rewardedEnabled; }

    virtual std::string Provider() const = 0;
    virtual bool CanShowInterstitial() const = 0;
    virtual bool CanShowRewarded() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewarded() = 0;
    /// Every frame while ads are enabled.
    virtual void Tick() {}

protected:
    void InterstitialReady();
    void InterstitialExpired();
    void RewardedReady();
    void RewardedExpired();
    void RewardEarned(int amount);
    void RewardedCancelled();
    void BeforeAdOpened();
    void AfterAdClosed(bool isRewarded);

    /// Runs `action` on this source after the retry interval of real time, unless the manager
    /// has dropped the source by then (or already has).
    void Retry(std::function<void(Mediator&)> action);
    void Retry(std::function<void(Mediator&, const std::string&)> action, std::string arg);

    bool initialized = false;
    bool interstitialEnabled = false;
    bool rewardedEnabled = false;
};

}  // namespace Orvane::AdManagement
