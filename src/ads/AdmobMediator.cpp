/*
 * Loads, shows and reloads AdMob's full-screen ads, one slot per unit id. Initialize starts the
 * SDK, whose answer reaches Started, and that requests the default and extra units of each enabled
 * kind. Request is the cycle both kinds share: a loaded ad fills its slot, and its closing or its
 * failure to show leads to a new request for the same id. Callbacks given to the SDK hold weak
 * pointers, so they do nothing once the mediator is gone.
 */
#include "ads/AdmobMediator.h"

#include "ads/AdManager.h"
#include "ads/MobileAdsSdk.h"
#include "engine/Format.h"

namespace Orvane::AdManagement {

namespace {
constexpr auto Detailed = LoggingMode::Detailed;
using engine::LogLevel;

AdRequest KeywordRequest() { return AdRequest{{AdmobMediator::kKeyword}}; }

// The words that differ between the two kinds of full-screen ad.
struct KindWords {
    const char* noId;
    const char* requesting;
    const char* failedToLoad;
    const char* loaded;
    const char* failedToShow;
};
constexpr KindWords kInterstitialWords{"Trying to load Admob interstitial, but the id is not set!",
                                       "Requesting Admob interstitial... (",
                                       "Admob interstitial failed to load: ", "Admob interstitial has been loaded: (",
                                       "Admob interstitial failed to show: {0} ({1})"};
constexpr KindWords kRewardedWords{
    "Trying to load Admob rewarded, but the id is not set!", "Requesting Admob rewarded... (",
    "Admob rewarded failed to load: ", "Admob rewarded has been loaded: (", "Admob rewarded failed to show: {0} ({1})"};
}  // namespace

// Releases the ads still held in the slots. Loads under way are not cancelled here; their
// callbacks fail to lock the weak pointer and return.
AdmobMediator::~AdmobMediator() {
    for (auto& [id, slot] : interstitials)
        if (slot.ad) slot.ad->Destroy();
    for (auto& [id, slot] : rewardeds)
        if (slot.ad) slot.ad->Destroy();
}

void AdmobMediator::Initialize(const std::string& appID, const std::string& interstitialID,
                               const std::vector<std::string>& extraInterstitialIDs, const std::string& rewardedID,
                               const std::vector<std::string>& extraRewardedIDs, bool interstitialOn, bool rewardedOn) {
    if (appID.empty()) {
        AdManager::Log(Detailed, "Trying to initialize Admob but the appID is not set!", LogLevel::Error);
        return;
    }
    AdManager::Log(Detailed, "Initializing Admob...");
    // The default ids are stored before the SDK starts because Started requests them and
    // IsDefaultAd compares against them. An empty appID has already returned, leaving both
    // untouched.
    defaultInterstitialID = interstitialID;
    defaultRewardedID = rewardedID;
    MobileAdsSdk::SetRaiseAdEventsOnMainThread(true);
    std::weak_ptr<Mediator> self = weak_from_this();
    // The id lists are captured by value, since the caller's vectors may be gone by the time the
    // SDK answers.
    MobileAdsSdk::Initialize([self, extraInterstitialIDs, extraRewardedIDs, interstitialOn, rewardedOn] {
        if (auto held = std::static_pointer_cast<AdmobMediator>(self.lock()))
            held->Started(extraInterstitialIDs, extraRewardedIDs, interstitialOn, rewardedOn);
    });
}

void AdmobMediator::Started(std::vector<std::string> extraInterstitialIDs, std::vector<std::string> extraRewardedIDs,
                            bool interstitialOn, bool rewardedOn) {
    initialized = true;
    interstitialEnabled = interstitialOn;
    rewardedEnabled = rewardedOn;
    if (interstitialEnabled) {
        RequestInterstitial(defaultInterstitialID);
        for (const std::string& id : extraInterstitialIDs) {
            // Slots are keyed by id, so an extra unit equal to the default would reset the
            // default's slot. With default "a" and extras "a" and "b", the units requested are "a"
            // and "b", and the second "a" is only logged.
            if (id == defaultInterstitialID)
                AdManager::LogAlways("AdmobMediator: Interstitial id " + id +
                                         " can not be used as extra id because it matches the default id!",
                                     LogLevel::Error);
            else
                RequestInterstitial(id);
        }
    }
    if (rewardedEnabled) {
        RequestRewarded(defaultRewardedID);
        for (const std::string& id : extraRewardedIDs) {
            if (id == defaultRewardedID)
                AdManager::LogAlways("AdmobMediator: Rewarded id " + id +
                                         " can not be used as extra id because it matches the default id!",
                                     LogLevel::Error);
            else
                RequestRewarded(id);
        }
    }
}

// The shared request cycle of both kinds: Ad is InterstitialAd or RewardedAd.
template <class Ad>
void AdmobMediator::Request(std::map<std::string, Slot<Ad>> AdmobMediator::*slotsOf, const std::string& id,
                            const void* wordsOf, bool rewarded, void (AdmobMediator::*again)(const std::string&),
                            bool (Mediator::*enabled)() const, void (Mediator::*ready)()) {
    // The words come as an untyped pointer because KindWords is local to this source file and the
    // header cannot name it. Both tables have static lifetime, so the callbacks below can keep a
    // reference to them.
    const KindWords& words = *static_cast<const KindWords*>(wordsOf);
    auto& slots = this->*slotsOf;
    // Checked before slots[id] would create an entry, so an empty id gets no slot and the CanShow
    // checks answer false for it.
    if (id.empty()) {
        AdManager::Log(Detailed, words.noId, LogLevel::Error);
        return;
    }
    AdManager::Log(Detailed, std::string(words.requesting) + id + ")");
    auto& slot = slots[id];
    // The previous ad is destroyed and its subscriptions dropped before the new load. Until that
    // load succeeds the slot holds no ad, so the unit cannot be shown.
    if (slot.ad) slot.ad->Destroy();
    slot = {};
    std::weak_ptr<Mediator> weak = weak_from_this();
    Ad::Load(
        id, KeywordRequest(),
        [weak, id, &words, rewarded, again, enabled, ready, slotsOf](std::shared_ptr<Ad> ad, std::string error) {
            auto held = std::static_pointer_cast<AdmobMediator>(weak.lock());
            if (!held) return;  // the source is gone, and its map with it
            if (!ad) {
                held->AfterAdClosed(false);
                AdManager::LogAlways(std::string(words.failedToLoad) + error + " (" + id + ")", LogLevel::Error);
                // The kind's switch is read when the load fails, not when it was requested, so a
                // kind turned off meanwhile is not retried. The retry goes back through the kind's
                // own request method with the same id.
                if ((held.get()->*enabled)())
                    held->Retry([again](Mediator& m,
                                        const std::string& unit) { (static_cast<AdmobMediator&>(m).*again)(unit); },
                                id);
                return;
            }
            AdManager::LogAlways(std::string(words.loaded) + id + ")");
            // The slot is looked up again by id, as the load may answer long after Request has
            // returned. The subscriptions are kept beside the ad because the listeners last only
            // as long as they do.
            auto& s = (held.get()->*slotsOf)[id];
            s.ad = ad;
            // A closed ad is spent, so the next one is requested straight away. The flag tells
            // AfterAdClosed which kind has closed.
            s.closed = ad->OnAdFullScreenContentClosed.Listen([weak, id, rewarded, again, enabled] {
                auto m = std::static_pointer_cast<AdmobMediator>(weak.lock());
                if (!m) return;
                m->AfterAdClosed(rewarded);
                if ((m.get()->*enabled)()) (m.get()->*again)(id);
            });
            // Reports false even for a rewarded ad, since nothing was shown. Unlike a failed load,
            // this requests a new ad at once and does not go through Retry.
            s.failed = ad->OnAdFullScreenContentFailed.Listen([weak, id, &words, again, enabled](std::string message) {
                auto m = std::static_pointer_cast<AdmobMediator>(weak.lock());
                if (!m) return;
                m->AfterAdClosed(false);
                AdManager::Log(Detailed, engine::Format(words.failedToShow, message, id));
                if ((m.get()->*enabled)()) (m.get()->*again)(id);
            });
            // Extra units fill their slots silently: with default "a" and extra "b", loading "b"
            // makes it showable by id but does not announce the source as ready.
            if (held->IsDefaultAd(id)) (held.get()->*ready)();
        });
}

// Passes itself as the method to call again, which is how a closed or failed interstitial comes
// back here with its id.
void AdmobMediator::RequestInterstitial(const std::string& id) {
    Request<InterstitialAd>(&AdmobMediator::interstitials, id, &kInterstitialWords, false,
                            &AdmobMediator::RequestInterstitial, &Mediator::InterstitialEnabled,
                            &AdmobMediator::InterstitialReady);
}

void AdmobMediator::RequestRewarded(const std::string& id) {
    Request<RewardedAd>(&AdmobMediator::rewardeds, id, &kRewardedWords, true, &AdmobMediator::RequestRewarded,
                        &Mediator::RewardedEnabled, &AdmobMediator::RewardedReady);
}

bool AdmobMediator::CanShowInterstitialOnID(const std::string& id) const {
    // Uses find, so asking about an unknown id adds no slot. A slot whose load is still under way
    // has a null ad and answers false.
    const auto it = interstitials.find(id);
    return it != interstitials.end() && it->second.ad && it->second.ad->CanShowAd();
}

bool AdmobMediator::CanShowRewardedOnID(const std::string& id) const {
    const auto it = rewardeds.find(id);
    return it != rewardeds.end() && it->second.ad && it->second.ad->CanShowAd();
}

void AdmobMediator::ShowInterstitial(const std::string& id) {
    if (!CanShowInterstitialOnID(id)) {
        AdManager::Log(Detailed, "Trying to show Admob interstitial, but it's not loaded!", LogLevel::Error);
        return;
    }
    AdManager::Log(Detailed, "Showing Admob interstitial...");
    // Runs before Show so that the base class has been told of the opening before the ad can raise
    // its closed or failed event and reach AfterAdClosed.
    BeforeAdOpened();
    interstitials[id].ad->Show();
}

void AdmobMediator::ShowRewarded(const std::string& id) {
    if (!CanShowRewardedOnID(id)) {
        AdManager::Log(Detailed, "Trying to show Admob rewarded, but it's not loaded!", LogLevel::Error);
        return;
    }
    AdManager::Log(Detailed, "Showing Admob rewarded...");
    BeforeAdOpened();
    std::weak_ptr<Mediator> weak = weak_from_this();
    // Only the reward is handled here; the next ad is requested by the closed listener set up in
    // Request.
    rewardeds[id].ad->Show([weak, id](double amount) {
        auto m = std::static_pointer_cast<AdmobMediator>(weak.lock());
        if (!m) return;
        AdManager::Log(Detailed, engine::Format("Admob reward earned: {0} ({1})", amount, id));
        // The cast drops any fraction: an amount of 2.9 is passed on as 2.
        m->RewardEarned(static_cast<int>(amount));
    });
}

}  // namespace Orvane::AdManagement
