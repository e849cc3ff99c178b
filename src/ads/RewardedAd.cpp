/*
 * Loads rewarded ads from the simulated network and shows them with a reward callback; the load
 * delay is read at the request, the outcome when that delay has passed.
 */
#include "ads/RewardedAd.h"

#include "ads/MobileAdsSdk.h"

namespace Orvane::AdManagement {

void RewardedAd::Load(const std::string& unitId, const AdRequest&, LoadDone done) {
    MobileAdsSdk::NoteRequest("rewarded", unitId);
    MobileAdsSdk::Post(MobileAdsSdk::Config().loadDelay, [unitId, done = std::move(done)] {
        // Taken even without a `done`, so each request uses up one outcome.
        const std::string error = MobileAdsSdk::NextLoadOutcome();
        if (!done) return;
        if (error.empty())
            done(std::make_shared<RewardedAd>(unitId), {});
        else
            done(nullptr, error);
    });
}

void RewardedAd::Show(std::function<void(double)> onReward) { Present(std::move(onReward)); }

}  // namespace Orvane::AdManagement
