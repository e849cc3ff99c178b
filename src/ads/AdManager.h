#pragma once

#include "ads/AdmobData.h"
#include "ads/AppLovinData.h"
#include "ads/ChartboostData.h"
#include "ads/IMediationTransport.h"
#include "ads/LoggingMode.h"
#include "ads/MediationData.h"
#include "ads/Reward.h"
#include "ads/VungleData.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Log.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace Orvane::AdManagement {

class Mediator;
class AdmobMediator;
class AdmobBanner;

/// The game's one ad service. It fetches the mediation configuration, makes the sources it
/// names, keeps which of them has an ad ready, shows interstitials (no more often than the
/// interval allows) and rewarded ads from the first ready source in the configuration's order,
/// delivers rewards on the frame after they are earned, stills the game while an ad covers the
/// screen, and keeps the banners' registry. Made with the first scene; survives scene loads.
class AdManager : public engine::Component {
public:
    static constexpr float retryInterval = 10;
    static constexpr float maxShroudActiveTime = 10;
    static constexpr double minUpdateInterval = 45 * 60;
    static constexpr const char* kFirstInstallKey = "AdManagerFirstInstall";

    static engine::Handle<AdManager> Instance;
    /// How the configuration is fetched; none: every fetch ends unanswered (installed by the
    /// application, or by a test).
    static inline IMediationTransport* transport = nullptr;
    /// Whether the device has a network connection; none: always.
    static inline std::function<bool()> hasConnection;

    // ---- Settings --------------------------------------------------------------------------------
    bool adsEnabled = true;
    bool updateOnAppFocus = true;
    bool updateOnLevelLoad = true;
    LoggingMode logging = LoggingMode::Basic;
    std::string serverURL;
    std::string version = "1";
    std::string androidKey, androidSecret;
    std::string iosKey, iosSecret, amazonKey, amazonSecret;
    bool pauseWhenShowingAd = true;
    bool muteWhenShowingAd = true;
    bool rewardedResetsInterstitial = true;
    bool overrideInstallInterstitialTime = true;
    float installInterstitialOverrideTime = 300;
    bool overrideFirstInterstitialTime = true;
    float firstInterstitialOverrideTime = 180;
    /// The desktop build's own switch: off, no interstitial shows; rewarded ads still do.
    bool interstitialsEnabled = true;
    engine::Handle<engine::GameObject> shroud;
    Common::AdmobData admob;
    Common::AppLovinData appLovin;
    Common::ChartboostData chartboost;
    Common::VungleData vungle;

    // ---- Events ----------------------------------------------------------------------------------
    engine::Event<int> OnRewardEarnedEvent;
    engine::Event<> OnRewardedClosedEvent;
    engine::Event<> OnRewardedCancelledEvent;
    engine::Event<> OnAdsEnabled;
    engine::Event<> OnAdsDisabled;
    engine::Event<> OnAdsReady;

    /// A new scene object "AdManager" with these settings, woken; the live instance when there
    /// is one.
    static AdManager* Create(const std::function<void(AdManager&)>& configure = {});
    static AdManager* GetInstance() { return Instance.Get(); }

    static bool AdsEnabled();
    static void SetAdsEnabled(bool value);
    static bool AdsReady();

    bool CanShowInterstitial() const;
    bool CanShowRewarded() const;
    bool IsInterstitialTimeUp() const { return interstitialTimeLeft <= 0; }
    bool IsShowingAd() const { return isShowingAd; }
    bool IsShowingShroud() const;
    bool BannerExists() const { return !banners.empty(); }
    const std::optional<Common::MediationData>& MediationData() const { return mediationData; }
    int MediationAppVersion() const { return mediationData ? mediationData->app_version : 0; }
    bool ShouldUpdateMediationInfo() const;
    float InterstitialTimeLeft() const { return interstitialTimeLeft; }
    const Common::AdmobData& AdmobData() const { return admob; }

    void ShowInterstitial();
    void ShowRewarded();
    void ResetInterstitialTime();
    void OnShowInterstitial() { ResetInterstitialTime(); }
    void OnShowRewarded() {
        if (rewardedResetsInterstitial) ResetInterstitialTime();
    }

    // ---- For the sources -------------------------------------------------------------------------
    bool IsValidMediator(const Mediator* mediator) const;
    void OnInterstitialLoaded(Mediator& mediator);
    void OnInterstitialExpired(Mediator& mediator);
    void OnRewardedLoaded(Mediator& mediator);
    void OnRewardedExpired(Mediator& mediator);
    void EarnReward(Mediator* mediator, int amount);
    void OnAdShowing(Mediator& mediator);
    void OnAdClosing(Mediator& mediator, bool isRewarded);
    void OnRewardedCancelled(Mediator& mediator);
    void QueueRoutine(engine::Routine routine);
    template <class M>
    std::shared_ptr<M> GetMediator() const {
        for (const auto& m : mediators)
            if (auto typed = std::dynamic_pointer_cast<M>(m)) return typed;
        return nullptr;
    }

    // ---- Banners ---------------------------------------------------------------------------------
    void RegisterBanner(AdmobBanner& banner);
    void UnregisterBanner(AdmobBanner& banner);

    // ---- AdMob units -----------------------------------------------------------------------------
    bool CanShowAdmobInterstitial(const std::string& id) const;
    void ShowAdmobInterstitial(const std::string& id);
    bool CanShowExtraAdmobInterstitial(int index) const;
    void ShowExtraAdmobInterstitial(int index);
    int FindExtraAdmobInterstitial(const std::vector<int>& priorities) const;
    bool CanShowAdmobRewarded(const std::string& id) const;
    void ShowAdmobRewarded(const std::string& id);
    bool CanShowExtraAdmobRewarded(int index) const;
    void ShowExtraAdmobRewarded(int index);
    int FindExtraAdmobRewarded(const std::vector<int>& priorities) const;

    // ---- Mediation configuration -----------------------------------------------------------------
    void GetMediationInfo();
    static std::string CreateURL(const std::string& part1, const std::string& part2);
    void OnMediationInfoRecieved(int responseCode, const std::string& response);
    void ClearMediationInfo();
    bool IsFetching() const { return static_cast<bool>(mediationInfoRoutine); }

    /// Forgets the hooks and the module's static state (a fresh process, for tests).
    static void ResetStatics();

    /// Writes `text` when the instance's logging mode allows (`need`: Detailed, Basic, or nothing
    /// for "both").
    static void Log(std::optional<LoggingMode> need, std::string_view text,
                    engine::LogLevel level = engine::LogLevel::Info);
    /// An unmarked line: written in every mode.
    static void LogAlways(std::string_view text, engine::LogLevel level = engine::LogLevel::Info);

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;
    bool IsCentralSingleton() const override { return true; }
    void ReportFields(engine::Fields& f) const override;

    // ---- Run-time state (read by tests and the state dump) ---------------------------------------
    std::vector<std::shared_ptr<Mediator>> mediators;
    std::map<std::string, std::shared_ptr<Mediator>> interstitials;
    std::map<std::string, std::shared_ptr<Mediator>> rewardedAds;
    std::vector<Common::Reward> rewards;
    std::vector<engine::Handle<AdmobBanner>> banners;
    /// For a pause of the game's own that begins while an ad has stilled the game: the time
    /// scale to restore when that pause ends (the one the ad found), and the ad's close leaves
    /// the time to that pause. Without such an ad: `current`.
    static float TakeOverTimeScale(float current);

    /// Whether the manager itself stilled time / sound for the ad on screen.
    bool PausedTime() const { return pausedTime; }
    bool PausedAudio() const { return pausedAudio; }

private:
    engine::Routine FetchRoutine();
    void OnSceneLoaded(const std::string& scene);
    void ApplyConfiguration();
    void Unpause();
    void DeliverRewards();

    engine::RoutineHandle mediationInfoRoutine;
    std::optional<Common::MediationData> mediationData;
    float interstitialTimeLeft = 0;
    std::optional<double> lastMediationUpdate;  // none: never (the "1 January 1900" of old)
    std::vector<engine::Routine> queuedRoutines;
    bool isShowingAd = false;
    float shroudActiveTime = 0;
    bool handleUnpause = false;
    std::weak_ptr<Mediator> lastShownRewarded, lastShownInterstitial;
    engine::Subscription sceneLoaded;
    // What the manager stilled for the ad on screen, and the time scale it found.
    bool pausedTime = false;
    bool pausedAudio = false;
    float timeScaleBeforeAd = 1;
    // From the ad's opening to its closing: an earned reward ends `isShowingAd`, but its card
    // stays up until it is closed.
    bool adOnScreen = false;
};

}  // namespace Orvane::AdManagement
