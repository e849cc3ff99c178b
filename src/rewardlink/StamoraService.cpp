/*
 * Links the game to a player's reward account over HTTP, then lists and collects that player's
 * rewards. Authorize, TryPoll, Achievements and CollectAchievement send requests; their callbacks
 * only log, record the answer in a task slot and, for the poll, schedule the next try. Update
 * empties the finished slots, changes the state and raises the events. Linking runs from Authorize
 * through Update to PollAuthorization, which repeats TryPoll until a 200, a request without an
 * answer or the end of the TTL, after which Update stores the direct token or undoes the link. A
 * stored token, read back in OnEnable, skips all of that.
 */
#include "rewardlink/StamoraService.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "engine/HttpSafety.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "rewardlink/StamoraTokenStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <random>

namespace hamfall {

namespace {

// Written when a connection is confirmed, read by LoadLink and removed by DeAuthorize. Changing
// the text of a key would lose the names already saved on players' machines.
constexpr const char* kUsernameKey = "Stamora_Username";
constexpr const char* kNicknameKey = "Stamora_Nickname";
constexpr const char* kUserCodeHeader = "X-ST-CONN-USER-CODE";
constexpr const char* kAppLinkHeader = "X-ST-CONN-APP-LINK";
constexpr const char* kConnTokenHeader = "X-ST-CONN-TOKEN";
constexpr const char* kTtlHeader = "X-ST-CONN-TOKEN-TTL";
constexpr const char* kIntervalHeader = "X-ST-CONN-POLL-INTERVAL";

// Bodies: a 600-pixel QR code PNG is a few kilobytes, a list of a player's uncollected
// achievements a few hundred bytes each; the token and collect answers are small JSON.
constexpr std::size_t kQrBodyBytes = 2 * 1024 * 1024;
constexpr std::size_t kListBodyBytes = 256 * 1024;
constexpr std::size_t kSmallBodyBytes = 16 * 1024;

// The vendor, product and achievement ids all pass through here before they become part of a path;
// the fixed path text and baseURL do not.
std::string Segment(std::string_view text) { return engine::HttpSafety::EscapeSegment(text); }

// A hostile value quoted in a log line stays short.
std::string Quoted(std::string_view text) {
    // The cut counts bytes: a 41-byte value shows its first 40, the closing quote and then "...",
    // so dots outside the quotes mean that something was left out.
    constexpr std::size_t kShown = 40;
    std::string out = "\"" + std::string(text.substr(0, kShown)) + "\"";
    if (text.size() > kShown) out += "...";
    return out;
}

// ordered_json keeps members in the order they were added, so a body reads the same on every send;
// the -1 writes it on a single line.
std::string CompactJson(const nlohmann::ordered_json& j) {
    // Replacing bad UTF-8 instead of throwing: a token read back from a damaged store still sends.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A member that must be text; "" with `why` set when it is missing or of another type.
bool ReadText(const nlohmann::json& o, const char* name, bool required, std::string& out, std::string& why) {
    const auto it = o.find(name);
    // JSON null counts as missing. An optional member then succeeds and leaves `out` as it was,
    // which is why callers pass in empty strings; a required one fails. A value of the wrong type
    // fails in both cases.
    if (it == o.end() || it->is_null()) {
        if (required) why = std::string("no text \"") + name + "\"";
        return !required;
    }
    if (!it->is_string()) {
        why = std::string("\"") + name + "\" is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

// ---- Life ------------------------------------------------------------------------------------------

StamoraService* StamoraService::Create(const std::function<void(StamoraService&)>& configure) {
    // With a live instance, `configure` is not run, so the settings of a second call have no
    // effect.
    if (StamoraService* live = Instance()) return live;
    // The scope lasts until the function returns, so it covers both adding the component and
    // running `configure`.
    engine::World::BuildScope scope;
    StamoraService* service = engine::GameObject::Create("StamoraService")->AddComponent<StamoraService>();
    if (configure) configure(*service);
    return service;
}

void StamoraService::Awake() {
    // The first component to wake becomes the instance. A later one removes its own game object
    // and returns before it can replace the handle the rest of the game uses.
    if (StamoraService* live = Instance(); live && live != this) {
        engine::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&GetGameObject());
}

void StamoraService::OnEnable() {
    // A duplicate turned away by Awake must not go on to read the stored link.
    if (Instance() != this) return;
    LoadLink();
}

void StamoraService::OnDestroy() {
    // Answers still on the wire find no service and are dropped (their callbacks hold a handle).
    if (Instance() == this) instance.Reset();
}

void StamoraService::ResetStatics() {
    instance.Reset();
    clock = nullptr;
    // These repeat the initial values in the header (10000 ms and 20000 ms); change them together,
    // or a reset will no longer match a fresh start.
    connectTimeout = std::chrono::seconds(10);
    totalTimeout = std::chrono::seconds(20);
    StamoraTokenStore::ResetWarning();
}

void StamoraService::LoadLink() {
    state = State::NotAuthorized;
    token = StamoraTokenStore::Load();
    username = engine::PlayerPrefs::GetString(kUsernameKey);
    nickname = engine::PlayerPrefs::GetString(kNicknameKey);
    // The token alone decides the state; saved names without one do not make a link. An unfinished
    // connection is not resumed after a restart, because its connection token is held only in
    // memory.
    if (!token.empty()) state = State::Authorized;
}

std::chrono::steady_clock::time_point StamoraService::Now() const {
    // An empty `clock` selects the steady clock, which does not jump when the system date is
    // changed, so neither the TTL nor the interval can be cut short or stretched that way.
    return clock ? clock() : std::chrono::steady_clock::now();
}

// Nothing is inserted between the parts: each tail begins with "/", so baseURL has to end without
// one.
std::string StamoraService::Url(std::string_view tail) const { return baseURL + std::string(tail); }

// ---- The wire --------------------------------------------------------------------------------------

std::vector<std::pair<std::string, std::string>> StamoraService::SetHeaders() const {
    std::vector<std::pair<std::string, std::string>> headers = {{"Accept", kAccept}};
    // Before the first link only Accept is sent. The token is read when the request is prepared,
    // so a request already on its way keeps the one it left with.
    if (!token.empty()) headers.emplace_back(kTokenHeader, token);
    return headers;
}

// Called for statuses other than 200, so None here means "no specific error", not success. A 500
// gives None, and Update then raises no OnError for it.
StamoraService::ErrorCode StamoraService::GetErrorCode(int status) {
    switch (status) {
        case 404:
            return ErrorCode::TokenOrProductIsNotRegistered;
        case 410:
            return ErrorCode::GameDeletedOrInactive;
        case 412:
            return ErrorCode::AchievementIsCollectedOrExpired;
        case 428:
            return ErrorCode::AchievementIsUnknown;
        default:
            return ErrorCode::None;
    }
}

engine::HttpRequest StamoraService::Prepare(engine::HttpRequest request, std::size_t maxBody) const {
    // This replaces the whole header list, so a header put into `request` before this call is
    // lost; new ones belong in SetHeaders or after this line.
    request.headers = SetHeaders();
    // The direct token travels in a header: a redirect would hand it to whatever host it names.
    request.maxRedirects = 0;
    // A slow platform must not hold a request (and the slot of its kind) for long.
    request.connectTimeout = connectTimeout;
    request.totalTimeout = totalTimeout;
    request.maxBodyBytes = maxBody;
    // Both tokens are listed because both are sent: the direct token as a header, the connection
    // token as the body of each poll try. Empty ones hold nothing to hide and are left out.
    for (const std::string* secret : {&token, &poll.connectionToken})
        if (!secret->empty()) request.secrets.push_back(*secret);
    return request;
}

void StamoraService::LogFailure(const char* what, const engine::HttpResponse& r) const {
    std::vector<std::string> secrets;
    for (const std::string* secret : {&token, &poll.connectionToken})
        if (!secret->empty()) secrets.push_back(*secret);
    // The mask is applied to the finished line, so a token repeated inside the client's error text
    // is covered too.
    engine::Log::Warning(
        engine::HttpSafety::Mask(std::string("Stamora: the ") + what + " failed: " + r.error, secrets));
}

std::optional<StamoraService::AuthorizeResponse> StamoraService::ReadAuthorizeResponse(const engine::HttpResponse& r,
                                                                                       std::string& why) {
    AuthorizeResponse out;
    // Fails only when the header is absent; one that is present but empty passes. Where empty is
    // not acceptable, a separate check has to follow, as for the connection token below.
    const auto text = [&](const char* name, std::string& into) {
        std::optional<std::string> v = r.Header(name);
        if (!v) {
            why = std::string("no ") + name + " header";
            return false;
        }
        into = std::move(*v);
        return true;
    };
    const auto number = [&](const char* name, int& into) {
        std::string v;
        if (!text(name, v)) return false;
        const char* end = v.data() + v.size();
        // The whole value must be digits with an optional minus sign. "30s" stops before the end
        // and is refused, as is " 30" with its leading space; a number too large for int comes
        // back as an error instead of wrapping round.
        const auto [stop, error] = std::from_chars(v.data(), end, into);
        if (v.empty() || error != std::errc() || stop != end) {
            why = std::string(name) + " is not a whole number: " + Quoted(v);
            return false;
        }
        if (into < 0) {
            why = std::string(name) + " is negative: " + v;
            return false;
        }
        return true;
    };
    // The chain stops at the first failure, so `why` names the first header that was wrong, in
    // this order.
    if (!text(kUserCodeHeader, out.userCode) || !text(kAppLinkHeader, out.appLink) ||
        !text(kConnTokenHeader, out.connectionToken) || !number(kTtlHeader, out.tokenTTL) ||
        !number(kIntervalHeader, out.pollInterval))
        return std::nullopt;
    // The poll sends this value as its body to ask about the connection, so without it there is
    // nothing to poll for.
    if (out.connectionToken.empty()) {
        why = std::string(kConnTokenHeader) + " is empty";
        return std::nullopt;
    }
    // The body is passed on as it came, without checking that it is a PNG; an empty body gives an
    // empty vector and still counts as a usable answer.
    const auto bytes = r.Bytes();
    out.qrCode.assign(bytes.begin(), bytes.end());
    return out;
}

std::optional<StamoraService::PollAuthorizationResponse> StamoraService::ReadPollResponse(std::string_view body,
                                                                                          std::string& why) {
    // With the last argument false, a syntax error gives a discarded value instead of an
    // exception, so the test below must come before any other use of `j`.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded()) {
        why = "the body is not JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        why = "the body is not a JSON object";
        return std::nullopt;
    }
    PollAuthorizationResponse out;
    // Only the token is required. Missing names stay empty and the link still succeeds, so
    // OnAuthorized can bring empty names.
    if (!ReadText(j, "token", true, out.token, why) || !ReadText(j, "username", false, out.username, why) ||
        !ReadText(j, "nickname", false, out.nickname, why))
        return std::nullopt;
    // IsAuthorized tests for a non-empty token, so accepting an empty one would leave the state
    // Authorized while IsAuthorized said no.
    if (out.token.empty()) {
        why = "\"token\" is empty";
        return std::nullopt;
    }
    return out;
}

// Nothing means that the body as a whole was unusable; an empty vector is a valid answer, either
// because the list was empty or because each entry in it was skipped.
std::optional<std::vector<StamoraService::Achievement>> StamoraService::ReadAchievements(std::string_view body,
                                                                                         std::string& why) {
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded()) {
        why = "the body is not JSON";
        return std::nullopt;
    }
    if (!j.is_array()) {
        why = "the body is not a JSON array";
        return std::nullopt;
    }
    std::vector<Achievement> out;
    out.reserve(j.size());
    // `bad` collects the reason an entry is refused, and stays empty for a good one. For
    // [{"uuid":"a","rewardUuid":"r"}, 5] the first is kept, though it has no achievedOn, and the
    // second is skipped. The index in the warning is the place in the answer, not in `out`.
    for (std::size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& e = j[i];
        Achievement a;
        std::string bad;
        if (!e.is_object()) {
            bad = "not a JSON object";
        } else if (ReadText(e, "uuid", true, a.uuid, bad) && ReadText(e, "rewardUuid", true, a.rewardUuid, bad) &&
                   ReadText(e, "achievedOn", false, a.achievedOn, bad) && a.uuid.empty()) {
            bad = "\"uuid\" is empty";
        }
        // One bad entry costs only itself: the player keeps the rewards the others bring.
        if (!bad.empty()) {
            engine::Log::Warning("Stamora: achievement " + std::to_string(i) + " of the list is skipped: " + bad);
            continue;
        }
        out.push_back(std::move(a));
    }
    return out;
}

std::string StamoraService::AuthorizeRequestJson(const AuthorizeRequest& r) {
    nlohmann::ordered_json j;
    j["currentDirectToken"] = r.currentDirectToken;
    return CompactJson(j);
}

std::string StamoraService::CollectRequestJson(const CollectAchievementRequest& r) {
    nlohmann::ordered_json j;
    j["correlationId"] = r.correlationId;
    j["collectedOn"] = r.collectedOn;
    return CompactJson(j);
}

std::string StamoraService::UtcStamp(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    // gmtime_r fills the caller's own struct, where plain gmtime would share a static one.
    // Fractions of a second are dropped, and a four-digit year makes 20 characters, well within
    // the buffer.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string StamoraService::NewGuid() {
    std::random_device device;
    std::uint8_t bytes[16];
    // Four draws of 32 bits fill the 16 bytes, each draw split into bytes from the lowest up.
    for (int i = 0; i < 16; i += 4) {
        const std::uint32_t v = device();
        for (int k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    // Only the high bits are replaced and the rest stay random: a byte 0xAB becomes 0x4B here, and
    // 0xFF becomes 0xBF on the next line. So the third group of the text begins with 4, and the
    // fourth with 8, 9, a or b.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // the RFC variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits: 32 digits
        // and 4 hyphens make the 36 characters reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0x0F];
    }
    return out;
}

// ---- Requests --------------------------------------------------------------------------------------

void StamoraService::Authorize() {
    // A call during a connection attempt is dropped without an event. The poll is checked as well,
    // because `poll` has room for one connection only.
    if (authorizationTask.Busy() || pollAuthorizationTask.Busy()) return;
    const std::string url = Url("/game-direct/vendors/" + Segment(VendorID) + "/products/" + Segment(ProductID) +
                                "/qr-code?size=" + std::to_string(kQrSize));
    // A player who is already linked sends the current direct token along; otherwise the body is
    // empty, not an empty JSON object.
    const std::string body = token.empty() ? std::string() : AuthorizeRequestJson({token});
    engine::Log::Info("Authorize request: " + url);
    authorizationTask = {};
    authorizationTask.inFlight = true;
    // The answer may come after the component is gone, so the callback holds a handle and looks
    // the service up again instead of capturing `this`.
    engine::Handle<StamoraService> self(this);
    engine::HttpClient::Default().Send(
        Prepare(engine::HttpRequest::Post(url, body, kJsonType), kQrBodyBytes),
        [self, url](const engine::HttpResponse& r) {
            StamoraService* s = self.Get();
            if (!s) return;
            Task<AuthorizeResponse>& task = s->authorizationTask;
            // No event is raised here. Whatever went wrong, the slot ends up finished without a
            // result, and Update takes that as a failed connection.
            task.inFlight = false;
            task.finished = true;
            if (!r.Answered()) {
                s->LogFailure("connection request", r);
            } else if (r.status != 200) {
                engine::Log::Warning(url + ": " + std::to_string(r.status));
            } else {
                std::string why;
                task.result = ReadAuthorizeResponse(r, why);
                if (!task.result) engine::Log::Warning("Stamora: the connection answer is unusable: " + why);
            }
        });
}

// Raises no event itself: Update calls this after a failed connection or poll and then raises
// OnError, while a direct caller gets no signal.
void StamoraService::DeAuthorize() {
    engine::PlayerPrefs::DeleteKey(kUsernameKey);
    engine::PlayerPrefs::DeleteKey(kNicknameKey);
    StamoraTokenStore::Delete();
    engine::PlayerPrefs::Save();
    token.clear();
    state = State::NotAuthorized;
    // The connection being confirmed is given up with the link: a poll left pending would hold
    // every new Authorize back for the rest of the run (a player unlinking at the QR code).
    if (pollAuthorizationTask.Busy()) {
        // Between two tries the id is 0 and there is nothing on the wire to cancel; clearing the
        // slot and `poll` below is then enough to stop the schedule.
        if (pollRequest != 0) engine::HttpClient::Default().Cancel(pollRequest);
        pollRequest = 0;
        pollAuthorizationTask = {};
        poll = {};
    }
}

void StamoraService::PollAuthorization(const std::string& connectionToken, int tokenTTL, int pollInterval) {
    if (pollAuthorizationTask.Busy()) return;
    // The server's timing, kept within what a player waiting at the QR code can use.
    const auto bounded = [](const char* header, int value, int low, int high) {
        // An interval of 0 becomes 1 and one of 300 becomes 60; a TTL of 7200 becomes 1800. Odd
        // timing is corrected and logged, so it does not cost the player the connection.
        const int used = std::clamp(value, low, high);
        if (used != value)
            engine::Log::Warning("Stamora: " + std::string(header) + " " + std::to_string(value) + " is outside " +
                                 std::to_string(low) + ".." + std::to_string(high) + "; " + std::to_string(used) +
                                 " is used");
        return used;
    };
    const int interval = bounded(kIntervalHeader, pollInterval, kMinPollInterval, kMaxPollInterval);
    const int ttl = bounded(kTtlHeader, tokenTTL, 1, kMaxTokenTTL);
    poll = {};
    // `poll` must be complete before TryPoll below, which sends the connection token, checks the
    // TTL against `start` and lists the token as a secret.
    poll.connectionToken = connectionToken;
    poll.start = Now();
    poll.nextTry = poll.start;
    poll.ttl = std::chrono::seconds(ttl);
    poll.interval = std::chrono::seconds(interval);
    pollAuthorizationTask = {};
    // Stays true for the whole poll, pauses included, not just for one request. That keeps a
    // second Authorize out and lets Update go on scheduling tries.
    pollAuthorizationTask.inFlight = true;
    TryPoll();
}

void StamoraService::TryPoll() {
    // Cleared first, so that Update does not start a second try while this one is on the wire.
    poll.waiting = false;
    Task<PollAuthorizationResponse>& task = pollAuthorizationTask;
    // Finishing without a result is how a time-out is reported. When Update made this call, its
    // check further down picks the failure up in the same frame.
    if (Now() - poll.start > poll.ttl) {
        engine::Log::Info("Stamora: the connection was not confirmed within " + std::to_string(poll.ttl.count()) +
                          " s");
        task.inFlight = false;
        task.finished = true;
        return;
    }
    const std::string url = Url("/game-direct/products/" + Segment(ProductID) + "/token");
    engine::Log::Info("Token request: " + url);
    engine::Handle<StamoraService> self(this);
    // The id is kept so that DeAuthorize can cancel the try; the callback sets it back to 0.
    pollRequest = engine::HttpClient::Default().Send(
        Prepare(engine::HttpRequest::Post(url, poll.connectionToken, kTextType), kSmallBodyBytes),
        [self](const engine::HttpResponse& r) {
            StamoraService* s = self.Get();
            if (!s) return;
            s->pollRequest = 0;
            Task<PollAuthorizationResponse>& task = s->pollAuthorizationTask;
            // Every status but 200 counts as "not yet", even a 404 or a 500, so only the TTL ends
            // a poll that keeps getting such answers. The slot stays in flight meanwhile.
            if (r.Answered() && r.status != 200) {
                // Not confirmed yet: the next try waits its interval, counted from this answer.
                s->poll.waiting = true;
                // With an interval of 5 s, a try sent at 0 s and answered at 2 s is followed by
                // the next at 7 s, so a slow platform never has two tries at once.
                s->poll.nextTry = s->Now() + s->poll.interval;
                return;
            }
            task.inFlight = false;
            task.finished = true;
            // Unlike a refusal, a request that got no answer ends the poll at once; there is no
            // retry.
            if (!r.Answered()) {
                s->LogFailure("token request", r);
                return;
            }
            std::string why;
            task.result = ReadPollResponse(r.Text(), why);
            if (!task.result) engine::Log::Warning("Stamora: the token answer is unusable: " + why);
        });
}

void StamoraService::Achievements() {
    // Also true while a finished answer waits for Update, so a new request cannot overwrite one
    // that has not been delivered.
    if (achievementsTask.Busy()) return;
    const std::string url = Url("/game-direct/products/" + Segment(ProductID) + "/achievements");
    engine::Log::Info("Achievements request: " + url);
    achievementsTask = {};
    achievementsTask.inFlight = true;
    engine::Handle<StamoraService> self(this);
    engine::HttpClient::Default().Send(
        Prepare(engine::HttpRequest::Get(url), kListBodyBytes), [self, url](const engine::HttpResponse& r) {
            StamoraService* s = self.Get();
            if (!s) return;
            Task<AchievementsResponse>& task = s->achievementsTask;
            task.inFlight = false;
            task.finished = true;
            // The result is always filled here, and the error inside it tells the cases apart. A
            // status without a mapping leaves both `achievements` and `error` unset.
            AchievementsResponse& out = task.result.emplace();
            if (!r.Answered()) {
                s->LogFailure("achievements request", r);
                out.error = ErrorCode::UnknownError;
            } else if (r.status != 200) {
                engine::Log::Warning(url + ": " + std::to_string(r.status));
                out.error = GetErrorCode(r.status);
            } else {
                std::string why;
                out.achievements = ReadAchievements(r.Text(), why);
                if (!out.achievements) {
                    engine::Log::Warning("Stamora: the achievements answer is unusable: " + why);
                    out.error = ErrorCode::UnknownError;
                }
            }
        });
}

void StamoraService::CollectAchievement(const std::string& achievementID, const std::string& correlationId) {
    if (collectAchievementTask.Busy()) return;
    const std::string url =
        Url("/game-direct/products/" + Segment(ProductID) + "/achievements/" + Segment(achievementID) + "/collect");
    // collectedOn is the moment of this call. The correlation id comes from the caller and is sent
    // unchanged.
    const std::string body = CollectRequestJson({correlationId, UtcStamp(std::chrono::system_clock::now())});
    collectAchievementTask = {};
    collectAchievementTask.inFlight = true;
    engine::Handle<StamoraService> self(this);
    engine::HttpClient::Default().Send(Prepare(engine::HttpRequest::Put(url, body, kJsonType), kSmallBodyBytes),
                                       [self, url](const engine::HttpResponse& r) {
                                           StamoraService* s = self.Get();
                                           if (!s) return;
                                           Task<CollectAchievementResponse>& task = s->collectAchievementTask;
                                           task.inFlight = false;
                                           task.finished = true;
                                           CollectAchievementResponse& out = task.result.emplace();
                                           if (!r.Answered()) {
                                               s->LogFailure("collect request", r);
                                               out.error = ErrorCode::UnknownError;
                                           } else if (r.status != 200) {
                                               engine::Log::Warning(url + ": " + std::to_string(r.status));
                                               out.error = GetErrorCode(r.status);
                                           } else {
                                               // The status alone decides; the body of a 200 is not
                                               // read.
                                               out.collected = true;
                                           }
                                       });
}

// ---- The frame -------------------------------------------------------------------------------------

void StamoraService::Update() {
    // The slot is emptied before an event runs: a listener may start the next request of its kind.
    if (state == State::NotAuthorized && authorizationTask.finished) {
        std::optional<AuthorizeResponse> result = std::move(authorizationTask.result);
        authorizationTask = {};
        if (result) {
            // The poll starts and the state and link are set before the event, so a listener
            // already sees the Authorization state and can call DeAuthorize to give the connection
            // up.
            PollAuthorization(result->connectionToken, result->tokenTTL, result->pollInterval);
            state = State::Authorization;
            // Kept for OnAuthorized, which also passes the link on, while the poll's answer does
            // not contain it.
            applink = result->appLink;
            OnAuthorization.Invoke(result->userCode, result->qrCode, result->appLink);
        } else {
            DeAuthorize();
            OnError.Invoke(ErrorCode::TokenOrProductIsNotRegistered);
        }
    }

    // The poll's schedule, on the wall clock. Once the TTL has passed no try may start, so the
    // poll ends then rather than at its next slot.
    if (pollAuthorizationTask.inFlight && poll.waiting) {
        const auto now = Now();
        // With a TTL of 60 s and a next try due at 62 s, the second test calls TryPoll just after
        // 60 s, and that call ends the poll without sending.
        if (now >= poll.nextTry || now - poll.start > poll.ttl) TryPoll();
    }

    if (state == State::Authorization && pollAuthorizationTask.finished) {
        // Moved out before the slot is cleared, since the clearing would destroy it. `poll` is
        // cleared too, so the connection token is not kept beyond its use.
        std::optional<PollAuthorizationResponse> result = std::move(pollAuthorizationTask.result);
        pollAuthorizationTask = {};
        poll = {};
        if (result) {
            // Everything is stored and the members are set before OnAuthorized, so a listener can
            // ask for achievements at once and the request carries the new token.
            engine::PlayerPrefs::SetString(kUsernameKey, result->username);
            engine::PlayerPrefs::SetString(kNicknameKey, result->nickname);
            StamoraTokenStore::Save(result->token);
            engine::PlayerPrefs::Save();
            token = result->token;
            username = result->username;
            nickname = result->nickname;
            state = State::Authorized;
            OnAuthorized.Invoke(username, nickname, applink);
        } else {
            DeAuthorize();
            OnError.Invoke(ErrorCode::TokenOrProductIsNotRegistered);
        }
    }

    if (achievementsTask.finished) {
        AchievementsResponse result = achievementsTask.result.value_or(AchievementsResponse{});
        achievementsTask = {};
        if (result.error != ErrorCode::None) {
            OnError.Invoke(result.error);
        } else if (result.achievements) {
            OnAchievements.Invoke(*result.achievements);
        }
        // A failure outside the error map (a 500, a 3xx) has neither: it is consumed and raises
        // nothing, so the next day start simply asks again.
    }

    if (collectAchievementTask.finished) {
        CollectAchievementResponse result = collectAchievementTask.result.value_or(CollectAchievementResponse{});
        collectAchievementTask = {};
        if (result.error != ErrorCode::None) {
            OnError.Invoke(result.error);
        } else {
            // Raised with false when the status had no mapping: a 500 on collect arrives here as
            // "not collected" and not through OnError.
            OnCollectAchievements.Invoke(result.collected);
        }
    }
}

// ---- Names and the dump ----------------------------------------------------------------------------

const char* StamoraService::StateName(State s) {
    // There is no default case, so a compiler that checks enum switches can point out a state
    // added later; the "?" below is for a value outside the enum.
    switch (s) {
        case State::NotAuthorized:
            return "NotAuthorized";
        case State::Authorization:
            return "Authorization";
        case State::Authorized:
            return "Authorized";
    }
    return "?";
}

const char* StamoraService::ErrorName(ErrorCode e) {
    switch (e) {
        case ErrorCode::None:
            return "None";
        case ErrorCode::TokenOrProductIsNotRegistered:
            return "TokenOrProductIsNotRegistered";
        case ErrorCode::GameDeletedOrInactive:
            return "GameDeletedOrInactive";
        case ErrorCode::AchievementIsCollectedOrExpired:
            return "AchievementIsCollectedOrExpired";
        case ErrorCode::AchievementIsUnknown:
            return "AchievementIsUnknown";
        case ErrorCode::UnknownError:
            return "UnknownError";
    }
    return "?";
}

void StamoraService::ReportFields(engine::Fields& f) const {
    // Busy also covers answers that have arrived but that Update has not taken in yet, so a kind
    // listed here need not be on the wire.
    std::vector<std::string> pending;
    if (authorizationTask.Busy()) pending.emplace_back("connection");
    if (pollAuthorizationTask.Busy()) pending.emplace_back("token poll");
    if (achievementsTask.Busy()) pending.emplace_back("achievements");
    if (collectAchievementTask.Busy()) pending.emplace_back("collect");
    // Never a token: the dump is a file anyone debugging may be handed.
    f("state", state)("stateName", StateName(state))("linked", IsAuthorized())("username", username)(
        "nickname", nickname)("pending", pending)("VendorID", VendorID)("ProductID", ProductID)("baseURL", baseURL);
}

}  // namespace hamfall
