/*
 * Carries a full-screen ad from presentation to its end. Present spends the ad and opens its card
 * through MobileAdsSdk; the card then reports back through CardWatched, which pays, and
 * CardClosed, which raises the closed event directly.
 */
#include "ads/FullScreenAd.h"

#include "ads/MobileAdsSdk.h"

namespace Orvane::AdManagement {

void FullScreenAd::Destroy() {
    if (destroyed) return;
    destroyed = true;
    MobileAdsSdk::CloseCard(*this);
}

void FullScreenAd::Present(std::function<void(double)> reward) {
    MobileAdsSdk::NoteShow();
    if (!CanShowAd()) {
        // The posted call holds a weak pointer, so it neither keeps the ad alive nor touches one
        // already freed.
        std::weak_ptr<FullScreenAd> self = weak_from_this();
        MobileAdsSdk::Post(0, [self] {
            if (auto ad = self.lock()) ad->OnAdFullScreenContentFailed.Invoke("The ad was already shown or destroyed");
        });
        return;
    }
    shown = true;
    onReward = std::move(reward);
    std::weak_ptr<FullScreenAd> self = weak_from_this();
    if (MobileAdsSdk::Config().failShows) {
        MobileAdsSdk::Post(0, [self] {
            if (auto ad = self.lock(); ad && !ad->destroyed)
                ad->OnAdFullScreenContentFailed.Invoke("The house ad could not be shown");
        });
        return;
    }
    MobileAdsSdk::OpenCard(shared_from_this());
    MobileAdsSdk::Post(0, [self] {
        if (auto ad = self.lock(); ad && !ad->destroyed) ad->OnAdFullScreenContentOpened.Invoke();
    });
}

void FullScreenAd::CardWatched() {
    if (destroyed || !onReward) return;
    // Emptying onReward before the call means a repeated report, even from inside the callback,
    // pays nothing.
    auto pay = std::exchange(onReward, {});
    pay(MobileAdsSdk::Config().rewardAmount);
}

void FullScreenAd::CardClosed() {
    if (destroyed) return;
    MobileAdsSdk::CloseCard(*this);
    onReward = {};
    OnAdFullScreenContentClosed.Invoke();
}

}  // namespace Orvane::AdManagement
