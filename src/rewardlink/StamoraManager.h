#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "rewardlink/StamoraBundle.h"
#include "rewardlink/StamoraService.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hamfall {

/// Drives the platform link during play: at every day start it opens a connection or, when
/// linked, fetches the achievements; each listed achievement queues its bundle for the arrow
/// shop and is then marked as collected on the platform, one request at a time. Its data is
/// static, shared by every scene's instance and the link panels.
class StamoraManager final : public engine::Component {
public:
    using ErrorCode = StamoraService::ErrorCode;
    using Achievement = StamoraService::Achievement;

    static StamoraManager* Instance() { return instance.Get(); }
    static const std::string& UserCode() { return userCode; }
    static const std::vector<std::uint8_t>& QrCode() { return qrCode; }
    static const std::string& AppLink() { return appLink; }
    static const std::string& AppCode() { return appCode; }
    static ErrorCode PendingError() { return pendingError; }
    /// Whether the last try to open a connection failed (the platform unreachable, or refusing):
    /// the link panel says so instead of waiting for a QR code; the next day start tries again.
    static bool PlatformUnreachable() { return platformUnreachable; }

    static int CollectibleBundleCount() { return static_cast<int>(collectibleBundles.size()); }
    static std::vector<StamoraBundle> GetCollectibleBundles() { return collectibleBundles; }
    /// One bundle of the queue claimed: it leaves the queue, and the saved queue with it (inside
    /// the claim's SaveScope, so the goods and the queue reach the file together).
    static void OnBundleClaimed(const StamoraBundle& bundle);
    /// The reward view has claimed all it showed. What was queued after it opened (a list that
    /// came in while it was on show) stays for the next shop.
    static void OnBundlesCollected();
    /// The saved queue: the ids of the bundles still to claim, one per line. The platform marks
    /// an achievement as collected as soon as it is listed, so a queue lost with the game would
    /// be rewards lost for good.
    static constexpr const char* kQueueKey = "Stamora_CollectibleBundles";
    static void OnPendingErrorShown() { pendingError = ErrorCode::None; }
    static void ClearAuthorizationData();

    /// The platform app's store page, a build setting.
    static inline std::string storeURL;
    /// Opens a link in the system browser; replaceable by tests (engine::ExternalLinks otherwise).
    static inline std::function<bool(const std::string&)> openURL;

    void Reconnect();
    void CollectFirstAchievement();
    void OpenStamoraStore();
    void OpenStamoraApp();
    void ShowError(ErrorCode error);
    void ShowErrorInTime(ErrorCode error, float time);
    engine::Routine InvokeWhenNoPopups(std::function<void()> act, float time);
    engine::Routine Invoke(std::function<void()> act, float time);
    engine::Routine WaitAndCollectAchievement();

    // The client's events and the day start.
    void OnAuthorization(const std::string& userCode, const std::vector<std::uint8_t>& qrCode,
                         const std::string& appLink);
    void OnAuthorized(const std::string& username, const std::string& nickname, const std::string& applink);
    void OnError(ErrorCode error);
    void OnAchievements(const std::vector<Achievement>& achievements);
    void OnCollectAchievements(bool success);
    void OnDayStart();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;
    bool IsCentralSingleton() const override { return true; }

    /// Every bundle of the game, taken on creation.
    std::vector<StamoraBundle> bundles;

    /// Forgets the static data (a fresh process, for tests).
    static void ResetStatics();

private:
    static inline engine::Handle<StamoraManager> instance;
    static inline std::optional<std::vector<Achievement>> pendingAchievements;
    static inline std::optional<Achievement> pendingCollectAchievement;
    static inline std::vector<StamoraBundle> collectibleBundles;
    static inline std::string userCode;
    static inline std::vector<std::uint8_t> qrCode;
    static inline std::string appLink;
    static inline std::string appCode;
    static inline ErrorCode pendingError = ErrorCode::None;
    static inline bool platformUnreachable = false;
    static inline bool queueRestored = false;
    static void SaveQueue();
    void RestoreQueue();

    engine::Subscription authorization, authorized, error, achievements, collected, dayStart;
    engine::RoutineHandle collecting;
};

}  // namespace hamfall
