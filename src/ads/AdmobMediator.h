/*
 * Declares the mediator that maps AdMob's units onto the Mediator interface. The overrides without
 * an id act on the two default units, while the versions taking an id reach any unit, extras
 * included. Both sets read the same two maps of slots, which the private Request template fills
 * for either kind of ad.
 */
#pragma once

#include "ads/InterstitialAd.h"
#include "ads/Mediator.h"
#include "ads/RewardedAd.h"
#include "engine/Event.h"

#include <map>
#include <string>
#include <vector>

namespace Orvane::AdManagement {

/// The AdMob source: the default interstitial and rewarded units of the configuration plus the
/// build's extra units, loaded through the mobile ads SDK and loaded again after each show.
class AdmobMediator : public Mediator {
public:
    static constexpr const char* provider = "admob";
    /// The targeting keyword every request carries.
    static constexpr const char* kKeyword = "game";

    ~AdmobMediator() override;

    void Initialize(const std::string& appID, const std::string& interstitialID,
                    const std::vector<std::string>& extraInterstitialIDs, const std::string& rewardedID,
                    const std::vector<std::string>& extraRewardedIDs, bool interstitialEnabled, bool rewardedEnabled);

    std::string Provider() const override { return provider; }
    // True only when the default unit is ready; a loaded extra unit does not count.
    bool CanShowInterstitial() const override { return CanShowInterstitialOnID(defaultInterstitialID); }
    bool CanShowRewarded() const override { return CanShowRewardedOnID(defaultRewardedID); }
    void ShowInterstitial() override { ShowInterstitial(defaultInterstitialID); }
    void ShowRewarded() override { ShowRewarded(defaultRewardedID); }

    bool CanShowInterstitialOnID(const std::string& id) const;
    bool CanShowRewardedOnID(const std::string& id) const;
    // Matches the default of either kind; Request uses it to decide whether a finished load is
    // announced.
    bool IsDefaultAd(const std::string& id) const { return id == defaultInterstitialID || id == defaultRewardedID; }
    void ShowInterstitial(const std::string& id);
    void ShowRewarded(const std::string& id);
    void RequestInterstitial(const std::string& id);
    void RequestRewarded(const std::string& id);

    std::string defaultInterstitialID;
    std::string defaultRewardedID;

    template <class Ad>
    struct Slot {
        // Null from the request until a load succeeds, and again from the next request on.
        std::shared_ptr<Ad> ad;
        // Listeners on this ad's events; replacing the slot drops them together with the ad.
        engine::Subscription closed, failed;
    };
    std::map<std::string, Slot<InterstitialAd>> interstitials;
    std::map<std::string, Slot<RewardedAd>> rewardeds;

private:
    // The member pointers select the kind: its slot map, its request method to call again, its
    // enabled check and its ready notice.
    template <class Ad>
    void Request(std::map<std::string, Slot<Ad>> AdmobMediator::*slotsOf, const std::string& id, const void* words,
                 bool rewarded, void (AdmobMediator::*again)(const std::string&), bool (Mediator::*enabled)() const,
                 void (Mediator::*ready)());
    // Second half of Initialize, run when the SDK reports that it has started; no ad is requested
    // before that.
    void Started(std::vector<std::string> extraInterstitialIDs, std::vector<std::string> extraRewardedIDs,
                 bool interstitialOn, bool rewardedOn);
};

}  // namespace Orvane::AdManagement
