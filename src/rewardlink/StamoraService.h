#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct HttpRequest;
struct HttpResponse;
}  // namespace engine

namespace hamfall {

class StamoraTokenStore;

/// The game's client of the Stamora reward platform: opens a connection (user code, QR image,
/// app link), polls until the player confirms it and a direct token arrives, lists the player's
/// uncollected achievements and marks one as collected. At most one request of each kind is out
/// at a time; the answers are taken in and the events raised by Update, on the main thread.
///
/// The requests go through the engine's HTTP client with its time-outs and body bounds, follow
/// no redirect (a direct token must never reach another host) and keep the tokens out of every
/// log line. The direct token lives in the desktop's credential store where there is one
/// (StamoraTokenStore); the player's names in the preference store.
class StamoraService final : public engine::Component {
public:
    enum class State { NotAuthorized = 0, Authorization = 1, Authorized = 2 };

    enum class ErrorCode {
        None = 0,
        TokenOrProductIsNotRegistered = 1,
        GameDeletedOrInactive = 2,
        AchievementIsCollectedOrExpired = 3,
        AchievementIsUnknown = 4,
        UnknownError = 1000,
    };

    struct Achievement {
        std::string uuid;
        std::string rewardUuid;
        std::string achievedOn;
    };
    struct AuthorizeRequest {
        std::string currentDirectToken;
    };
    struct AuthorizeResponse {
        std::string userCode;
        std::vector<std::uint8_t> qrCode;
        std::string appLink;
        std::string connectionToken;
        int tokenTTL = 0;
        int pollInterval = 0;
    };
    struct PollAuthorizationResponse {
        std::string token;
        std::string username;
        std::string nickname;
    };
    struct AchievementsResponse {
        std::optional<std::vector<Achievement>> achievements;
        ErrorCode error = ErrorCode::None;
    };
    struct CollectAchievementRequest {
        std::string correlationId;
        std::string collectedOn;
    };
    struct CollectAchievementResponse {
        bool collected = false;
        ErrorCode error = ErrorCode::None;
    };

    static constexpr const char* kAccept = "application/vnd.stproduct.app.v1+json;charset=utf-8, image/png";
    static constexpr const char* kTokenHeader = "X-ST-DIRECT-TOKEN";
    static constexpr const char* kJsonType = "application/vnd.stproduct.app.v1+json; charset=UTF-8";
    static constexpr const char* kTextType = "application/vnd.stproduct.app.v1+text; charset=UTF-8";
    static constexpr int kQrSize = 600;
    /// What the poll accepts of the server's timing (seconds): an interval of 0 would hammer the
    /// platform, a huge one or a huge TTL would keep a connection open for hours.
    static constexpr int kMinPollInterval = 1;
    static constexpr int kMaxPollInterval = 60;
    static constexpr int kMaxTokenTTL = 30 * 60;

    /// The wall clock the poll counts the platform's TTL and interval on (they are the
    /// server's times, not game time); replaceable by tests.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static inline Clock clock;
    /// Per request: the connection made within connectTimeout, the whole exchange within
    /// totalTimeout (tests shorten them to see a hanging platform end).
    static inline std::chrono::milliseconds connectTimeout{10000};
    static inline std::chrono::milliseconds totalTimeout{20000};

    // ---- Settings (build settings supplied by the platform's operator) ----------------------------
    std::string VendorID = "VENDOR_ID";
    std::string ProductID = "PRODUCT_ID";
    /// The platform's game back-end, ending in "/gameservices/userbackend/api".
    std::string baseURL;

    // ---- Events, raised from Update ----------------------------------------------------------------
    engine::Event<const std::string& /*userCode*/, const std::vector<std::uint8_t>& /*qrCode*/,
                  const std::string& /*appLink*/>
        OnAuthorization;
    engine::Event<const std::string& /*username*/, const std::string& /*nickname*/, const std::string& /*applink*/>
        OnAuthorized;
    engine::Event<const std::vector<Achievement>&> OnAchievements;
    engine::Event<bool /*collected*/> OnCollectAchievements;
    engine::Event<ErrorCode> OnError;

    /// A new scene object "StamoraService" with these settings, kept across scene loads; the
    /// live instance when there is one.
    static StamoraService* Create(const std::function<void(StamoraService&)>& configure = {});
    static StamoraService* Instance() { return instance.Get(); }

    bool IsAuthorized() const { return !token.empty(); }
    const std::string& Username() const { return username; }
    const std::string& Nickname() const { return nickname; }
    State CurrentState() const { return state; }
    bool CanCollectAchievement() const { return !collectAchievementTask.Busy(); }

    void Authorize();
    void DeAuthorize();
    void PollAuthorization(const std::string& connectionToken, int tokenTTL, int pollInterval);
    void Achievements();
    void CollectAchievement(const std::string& achievementID, const std::string& correlationId);
    static ErrorCode GetErrorCode(int status);
    /// The two headers every request carries, made for one request at its sending.
    std::vector<std::pair<std::string, std::string>> SetHeaders() const;

    static const char* StateName(State s);
    static const char* ErrorName(ErrorCode e);

    // ---- The wire, for tests and fuzzing -------------------------------------------------------
    /// The connection answer's body and headers; nothing (with the reason in `why`) when a header
    /// is missing or a number is not one.
    static std::optional<AuthorizeResponse> ReadAuthorizeResponse(const engine::HttpResponse& r, std::string& why);
    static std::optional<PollAuthorizationResponse> ReadPollResponse(std::string_view body, std::string& why);
    /// The achievements answer's body: a JSON array of achievements.
    static std::optional<std::vector<Achievement>> ReadAchievements(std::string_view body, std::string& why);
    static std::string AuthorizeRequestJson(const AuthorizeRequest& r);
    static std::string CollectRequestJson(const CollectAchievementRequest& r);
    /// "yyyy-MM-ddTHH:mm:ssZ" of a UTC time.
    static std::string UtcStamp(std::chrono::system_clock::time_point t);
    /// A random GUID, 36 lower-case characters with hyphens.
    static std::string NewGuid();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;
    bool IsCentralSingleton() const override { return true; }

    /// Forgets the instance, the clock and the time-outs set (a fresh process, for tests).
    static void ResetStatics();

private:
    /// One request kind's slot: out on the wire, or finished and waiting for Update.
    template <class Result>
    struct Task {
        bool inFlight = false;
        bool finished = false;
        std::optional<Result> result;
        bool Busy() const { return inFlight || finished; }
    };
    /// The token poll between its tries.
    struct PollState {
        std::string connectionToken;
        std::chrono::steady_clock::time_point start;
        std::chrono::steady_clock::time_point nextTry;
        std::chrono::seconds ttl{0};
        std::chrono::seconds interval{0};
        bool waiting = false;  // no try on the wire; the next at nextTry
    };

    std::string Url(std::string_view tail) const;
    /// `request` with the two headers, no redirects, the time-outs, the body bound `maxBody` and
    /// the tokens as secrets.
    engine::HttpRequest Prepare(engine::HttpRequest request, std::size_t maxBody) const;
    /// One line for a request that got no answer (`what` names it), tokens masked.
    void LogFailure(const char* what, const engine::HttpResponse& r) const;
    std::chrono::steady_clock::time_point Now() const;
    void TryPoll();
    void LoadLink();

    static inline engine::Handle<StamoraService> instance;

    std::string token;
    std::string username;
    std::string nickname;
    std::string applink;
    State state = State::NotAuthorized;

    Task<AuthorizeResponse> authorizationTask;
    Task<PollAuthorizationResponse> pollAuthorizationTask;
    Task<AchievementsResponse> achievementsTask;
    Task<CollectAchievementResponse> collectAchievementTask;
    PollState poll;
    /// The poll's try on the wire (0: none), cancelled when the connection is given up.
    std::uint64_t pollRequest = 0;
};

}  // namespace hamfall
