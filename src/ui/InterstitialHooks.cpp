/*
 * Forwards each static call to one shared set of function objects, testing the object first
 * because calling an empty std::function throws.
 */
#include "ui/InterstitialHooks.h"

namespace hamfall {

InterstitialHooks& InterstitialHooks::Current() {
    static InterstitialHooks hooks;
    return hooks;
}

// Assigns into the shared object, so references already taken from Current() stay valid and see
// empty hooks.
void InterstitialHooks::Reset() { Current() = InterstitialHooks{}; }

bool InterstitialHooks::AdsReady() {
    const auto& ready = Current().adsReady;
    return ready && ready();
}

bool InterstitialHooks::CanShowInterstitial() {
    const auto& can = Current().canShowInterstitial;
    return can && can();
}

void InterstitialHooks::ShowInterstitial() {
    if (const auto& show = Current().showInterstitial) show();
}

bool InterstitialHooks::IsShowingAd() {
    const auto& showing = Current().isShowingAd;
    return showing && showing();
}

}  // namespace hamfall
