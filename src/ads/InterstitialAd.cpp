/*
 * Loads interstitials from the simulated network: a request is recorded at once, and a posted call
 * settles it after the load delay and reports through `done`.
 */
#include "ads/InterstitialAd.h"

#include "ads/MobileAdsSdk.h"

namespace Orvane::AdManagement {

namespace {
template <class Ad>
void LoadAd(const char* kind, const std::string& unitId, std::function<void(std::shared_ptr<Ad>, std::string)> done) {
    MobileAdsSdk::NoteRequest(kind, unitId);
    MobileAdsSdk::Post(MobileAdsSdk::Config().loadDelay, [unitId, done = std::move(done)] {
        // Taken before `done` is checked, so a request without a listener still uses up its
        // scripted outcome.
        const std::string error = MobileAdsSdk::NextLoadOutcome();
        if (!done) return;
        if (error.empty())
            done(std::make_shared<Ad>(unitId), {});
        else
            done(nullptr, error);
    });
}
}  // namespace

void InterstitialAd::Load(const std::string& unitId, const AdRequest&, LoadDone done) {
    LoadAd<InterstitialAd>("interstitial", unitId, std::move(done));
}

void InterstitialAd::Show() { Present({}); }

}  // namespace Orvane::AdManagement
