/*
 * Simulates an ad network inside the game's frame loop. Post puts start-up and loads in a shared
 * queue, and Update runs them once their real time has come. The queue, the start-up flags and the
 * open ad are static, while a single host component, made on demand, drives them and clears what
 * belonged to its world when destroyed. The open ad is held weakly, and the press calls look for
 * its card under the host.
 */
#include "ads/MobileAdsSdk.h"

#include "ads/FullScreenAd.h"
#include "ads/HouseAdCard.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>

namespace Orvane::AdManagement {

MobileAdsSdk::Settings& MobileAdsSdk::Config() {
    static Settings settings;
    return settings;
}

void MobileAdsSdk::Reset() {
    Config() = Settings{};
    raiseOnMainThread = false;
    initialized = false;
    initializing = false;
    initWaiters.clear();
    pending.clear();
    requests.clear();
    shows = 0;
    openAd.reset();
    HouseAdCard::nextCard = 0;
    if (MobileAdsSdk* sdk = instance.Get()) engine::Destroy(&sdk->GetGameObject());
    // Let go at once, so that an OnDestroy that comes later no longer matches and leaves the new
    // state alone.
    instance.Reset();
}

void MobileAdsSdk::Initialize(std::function<void()> done) {
    if (initialized) {
        if (done) done();
        return;
    }
    if (done) initWaiters.push_back(std::move(done));
    // One start serves all callers: those who come during the wait are only added to the waiters.
    if (initializing) return;
    initializing = true;
    Post(Config().initializeDelay, [] {
        initialized = true;
        initializing = false;
        // The list is taken out before the calls, so a waiter that calls Reset cannot change it
        // under the loop. `initialized` is already true, so one that calls Initialize is answered
        // at once.
        auto waiters = std::exchange(initWaiters, {});
        for (auto& w : waiters) w();
    });
}

engine::GameObject* MobileAdsSdk::Host() {
    if (MobileAdsSdk* sdk = instance.Get()) return &sdk->GetGameObject();
    engine::World::BuildScope scope;
    engine::GameObject* o = engine::GameObject::Create("MobileAdsSdk");
    instance = o->AddComponent<MobileAdsSdk>();
    return o;
}

void MobileAdsSdk::Post(float delay, std::function<void()> call) {
    // The queue only moves while a host's Update runs, so one must exist.
    Host();
    // Negative delays count as zero. A call posted at 10.0 s with a delay of 1.5 is due at 11.5;
    // the frame number keeps a zero delay from running in the same frame.
    pending.push_back(
        {engine::Time::UnscaledTime() + std::max(0.0f, delay), engine::Time::FrameCount(), std::move(call)});
}

std::string MobileAdsSdk::NextLoadOutcome() {
    Settings& s = Config();
    // Scripted outcomes win over the flags, and failLoads wins over fill: with "Timeout" queued,
    // failLoads true and fill false, two loads give "Timeout", then "Network error".
    if (!s.nextLoads.empty()) {
        std::string outcome = std::move(s.nextLoads.front());
        s.nextLoads.pop_front();
        return outcome;
    }
    if (s.failLoads) return "Network error";
    if (!s.fill) return "No fill";
    return {};
}

void MobileAdsSdk::NoteRequest(const std::string& kind, const std::string& unitId) {
    requests.push_back(kind + " " + unitId);
}

std::shared_ptr<FullScreenAd> MobileAdsSdk::OpenAd() {
    std::shared_ptr<FullScreenAd> ad = openAd.lock();
    // A card lives on the host object; a world reset takes both away.
    if (ad && (ad->IsDestroyed() || !instance.Get())) {
        openAd.reset();
        return nullptr;
    }
    return ad;
}

void MobileAdsSdk::OpenCard(const std::shared_ptr<FullScreenAd>& ad) {
    openAd = ad;
    HouseAdCard::Open(ad, Config().interstitialCloseDelay, Config().rewardedLength);
}

void MobileAdsSdk::CloseCard(const FullScreenAd& ad) {
    if (openAd.lock().get() == &ad) openAd.reset();
    // `instance` is read directly because Host() would create an object just to search it.
    engine::GameObject* host = instance.Get() ? &instance->GetGameObject() : nullptr;
    if (!host) return;
    for (HouseAdCard* card : host->GetComponentsInChildren<HouseAdCard>(true))
        if (!card->IsDestroyed()) engine::Destroy(&card->GetGameObject());
}

namespace {
HouseAdCard* OpenCardComponent() {
    // An open ad implies a live instance, so Host() below finds one and creates nothing.
    if (!MobileAdsSdk::IsShowingFullScreenAd()) return nullptr;
    for (HouseAdCard* card : MobileAdsSdk::Host()->GetComponentsInChildren<HouseAdCard>())
        if (!card->IsDestroyed()) return card;
    return nullptr;
}
}  // namespace

bool MobileAdsSdk::PressClose() {
    HouseAdCard* card = OpenCardComponent();
    if (!card || !card->CloseShowing()) return false;
    card->PressClose();
    return true;
}

bool MobileAdsSdk::PressSkip() {
    HouseAdCard* card = OpenCardComponent();
    if (!card || !card->SkipShowing()) return false;
    card->PressSkip();
    return true;
}

void MobileAdsSdk::Awake() {
    if (instance.Get() && instance.Get() != this) {
        engine::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&GetGameObject());
}

void MobileAdsSdk::Update() {
    if (instance.Get() != this) return;
    const double now = engine::Time::UnscaledTime();
    const int frame = engine::Time::FrameCount();
    // Calls may post more; those wait for a later frame.
    std::vector<Pending> due;
    // Due calls are moved out before any runs, since a Post from one of them would grow `pending`
    // and invalidate the iterator. They run in the order they were posted, not by due time.
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->frame < frame && it->due <= now + 1e-6) {
            due.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) p.call();
}

void MobileAdsSdk::OnDestroy() {
    if (instance.Get() == this) {
        instance.Reset();
        // What was posted belonged to this world.
        pending.clear();
        openAd.reset();
        // With its posted start gone, this must fall too, or each later Initialize would only add
        // a waiter and return.
        initializing = false;
    }
}

}  // namespace Orvane::AdManagement
