#pragma once

#include "ads/AdSize.h"
#include "ads/BannerPosition.h"
#include "ads/BannerType.h"
#include "engine/Component.h"
#include "engine/Event.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Orvane::AdManagement {

class BannerView;

/// One AdMob banner, shown while its scene object lives: it registers with the ad manager, gets
/// the banner unit when a configuration is applied, loads its ad and shows it, and tries again
/// 10 seconds after a failed load. A persistent banner survives scene loads, and only one banner
/// of its name exists then.
class AdmobBanner : public engine::Component {
public:
    static inline bool bannersEnabled = true;
    static inline std::set<std::string> singletonBanners;
    static inline engine::Event<bool> OnBannerStateChanged;

    BannerType adSize = BannerType::Smart;
    BannerPosition adPosition = BannerPosition::Top;
    bool dontDestroyOnLoad = false;
    bool ios = true;
    bool android = true;

    std::shared_ptr<BannerView> banner;
    std::string bannerID;

    static bool BannersEnabled() { return bannersEnabled; }
    static void SetBannersEnabled(bool value);

    bool IsPersistent() const { return dontDestroyOnLoad; }
    BannerPosition Position() const { return adPosition; }
    void SetPosition(BannerPosition position);

    void Initialize(const std::string& id);
    void RequestBanner();
    void ChangeBannerState(bool state);
    void DestroyBanner();
    static std::optional<AdSize> GetAdSize(BannerType type);
    static int ConvertPosition(BannerPosition position);
    engine::Routine RequestBannerInTime();

    void Start() override;
    /// Enabled again after a disable: joins the manager again, which hands it the unit.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Back to the first run's state: banners on, no persistent names (tests).
    static void ResetStatics();

private:
    void Join();
    void Leave();

    engine::Subscription stateChanged, adsDisabled;
    bool registered = false;
    bool started = false;
};

}  // namespace Orvane::AdManagement
