/*
 * Ties a banner component to the ad manager and to the BannerView that draws it. Start, or a later
 * OnEnable, runs Join, which listens for the banner switch and registers with the manager. Once
 * Initialize has stored a unit id, RequestBanner builds a view whose loaded event shows it and
 * whose failed event queues another try. Leave undoes this on disable and on destroy. The switch
 * and the names of persistent banners are static, so all banners share them.
 */
#include "ads/AdmobBanner.h"

#include "ads/AdManager.h"
#include "ads/AdmobMediator.h"
#include "ads/BannerView.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace Orvane::AdManagement {

namespace {
constexpr auto Detailed = LoggingMode::Detailed;

// Holds a handle because the banner may be destroyed during the wait. Handle and switch are both
// read afterwards, so a banner that is gone or turned off by then makes no request.
engine::Routine RetryBanner(engine::Handle<AdmobBanner> banner) {
    co_await engine::WaitForSecondsRealtime(AdManager::retryInterval);
    AdmobBanner* b = banner.Get();
    if (b && !b->IsDestroyed() && AdmobBanner::BannersEnabled()) b->RequestBanner();
}
}  // namespace

void AdmobBanner::SetBannersEnabled(bool value) {
    if (bannersEnabled == value) return;
    // Stored before the event goes out: a listener that reacts by calling RequestBanner would be
    // turned away while the switch still read off.
    bannersEnabled = value;
    OnBannerStateChanged.Invoke(value);
}

void AdmobBanner::ResetStatics() {
    bannersEnabled = true;
    singletonBanners.clear();
    OnBannerStateChanged.Clear();
}

void AdmobBanner::SetPosition(BannerPosition position) {
    const bool changed = position != adPosition;
    adPosition = position;
    // Without a view the new position just waits in adPosition until RequestBanner builds one.
    if (changed && banner) banner->SetPosition(ConvertPosition(position));
}

// Empty only for a value outside the enum, for which RequestBanner falls back to the smart size.
std::optional<AdSize> AdmobBanner::GetAdSize(BannerType type) {
    switch (type) {
        case BannerType::Small:
            return AdSize::Banner();
        case BannerType::Smart:
            return AdSize::SmartBanner();
    }
    return std::nullopt;
}

// The codes run in another order than the enum, so a cast would misplace banners: Bottom is 0 in
// the enum but 1 here, Top is 4 there but 0 here.
int AdmobBanner::ConvertPosition(BannerPosition position) {
    switch (position) {
        case BannerPosition::Bottom:
            return 1;
        case BannerPosition::BottomLeft:
            return 4;
        case BannerPosition::BottomRight:
            return 5;
        case BannerPosition::Center:
            return 6;
        case BannerPosition::Top:
            return 0;
        case BannerPosition::TopLeft:
            return 2;
        case BannerPosition::TopRight:
            return 3;
    }
    return 0;
}

void AdmobBanner::Start() {
    const std::string& name = GetGameObject().Name();
    // A name held by a persistent banner removes this whole object, even if it is not persistent
    // itself. started stays false, so OnEnable cannot join it later.
    if (singletonBanners.count(name)) {
        engine::Destroy(&GetGameObject());
        return;
    }
    if (dontDestroyOnLoad) {
        singletonBanners.insert(name);
        engine::DontDestroyOnLoad(&GetGameObject());
    }
    started = true;
    Join();
}

void AdmobBanner::OnEnable() {
    // An enable before Start is left to Start, which makes the first join.
    if (started && !registered) Join();
}

void AdmobBanner::Join() {
    stateChanged = OnBannerStateChanged.Listen([this](bool state) { ChangeBannerState(state); });
    if (AdManager* m = AdManager::GetInstance()) {
        adsDisabled = m->OnAdsDisabled.Listen([this] { DestroyBanner(); });
        // Set before the call, so a Leave reached from inside RegisterBanner would still
        // unregister. With no manager it stays false and the next OnEnable tries again.
        registered = true;
        m->RegisterBanner(*this);
    }
}

void AdmobBanner::Initialize(const std::string& id) {
    bannerID = id;
    AdManager::Log(std::nullopt, "Admob banner initialized!");
    if (bannersEnabled) RequestBanner();
}

void AdmobBanner::RequestBanner() {
    if (!android || !bannersEnabled) return;
    if (IsDestroyed() || GetGameObject().IsDestroyed()) {
        AdManager::Log(Detailed, "Trying to load admob banner but the banner's game object is null!",
                       engine::LogLevel::Error);
        return;
    }
    if (!IsActiveAndEnabled()) {
        AdManager::Log(Detailed, "Trying to load admob banner but the banner's game object is disabled!",
                       engine::LogLevel::Error);
        return;
    }
    if (bannerID.empty()) {
        AdManager::Log(Detailed, "Trying to load admob banner but the id is not set!", engine::LogLevel::Error);
        return;
    }
    AdManager::Log(Detailed, "Requesting Admob banner...");
    // The old view goes only after every check has passed; a refused request leaves it in place.
    DestroyBanner();
    banner = std::make_shared<BannerView>(bannerID, GetAdSize(adSize).value_or(AdSize::SmartBanner()),
                                          ConvertPosition(adPosition));
    engine::Handle<AdmobBanner> self(this);
    // The view's events die with the view, which this component owns.
    banner->OnBannerAdLoaded.Subscribe([self] {
        AdmobBanner* b = self.Get();
        if (!b || !b->banner) return;
        if (!bannersEnabled) {
            b->DestroyBanner();
            return;
        }
        AdManager::Log(Detailed, "Showing Admob banner...");
        b->banner->Show();
    });
    banner->OnBannerAdLoadFailed.Subscribe([self](std::string message) {
        AdManager::Log(Detailed, "Admob banner failed to load: " + message, engine::LogLevel::Error);
        AdManager* m = AdManager::GetInstance();
        // The failed view stays in banner until the retry replaces it. Without a manager there is
        // nothing to run the wait, so no retry follows.
        if (bannersEnabled && m && self.Get()) m->QueueRoutine(RetryBanner(self));
    });
    banner->LoadAd(AdRequest{{AdmobMediator::kKeyword}});
    // A second request without keywords, as the ad SDK's own sample makes; it replaces the first.
    banner->LoadAd(AdRequest{});
}

void AdmobBanner::ChangeBannerState(bool state) {
    // Switching banners on while the manager's ads are off counts as switching them off.
    if (!state || !AdManager::AdsEnabled())
        DestroyBanner();
    else if (!banner)
        RequestBanner();
}

void AdmobBanner::DestroyBanner() {
    if (!banner) return;
    banner->Destroy();
    banner.reset();
    AdManager::Log(Detailed, "Banner destroyed");
}

// A disable may be followed by a destroy, so a second pass must find nothing to do: DestroyBanner
// returns on a null view, and registered is cleared before the manager is called.
void AdmobBanner::Leave() {
    DestroyBanner();
    stateChanged.Reset();
    adsDisabled.Reset();
    if (registered) {
        registered = false;
        if (AdManager* m = AdManager::GetInstance()) m->UnregisterBanner(*this);
    }
}

void AdmobBanner::OnDisable() { Leave(); }
void AdmobBanner::OnDestroy() { Leave(); }

}  // namespace Orvane::AdManagement
