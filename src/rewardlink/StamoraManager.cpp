/*
 * Ties the platform client to the game: it listens to the client's events, keeps the log-in data
 * and errors for the panels, and queues the bundles that achievements earn. A day start asks for
 * the achievement list or begins a log-in, and a finished log-in asks for the list too. The list
 * fills the saved queue, and its achievements are then collected on the platform one at a time,
 * each answer starting the wait for the next. A claimed bundle leaves the queue, which is then
 * saved again.
 */
#include "rewardlink/StamoraManager.h"

#include "engine/ExternalLinks.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "game/GameManager.h"
#include "rewardlink/StamoraErrorPopup.h"
#include "ui/PanelManager.h"

#include <algorithm>
#include <utility>

namespace hamfall {

namespace {

using ErrorCode = StamoraService::ErrorCode;

// The client is looked up at each use and may be null, so callers test it first.
StamoraService* Client() { return StamoraService::Instance(); }

}  // namespace

void StamoraManager::ClearAuthorizationData() {
    userCode.clear();
    qrCode.clear();
    appLink.clear();
    appCode.clear();
}

void StamoraManager::ResetStatics() {
    instance.Reset();
    pendingAchievements.reset();
    pendingCollectAchievement.reset();
    collectibleBundles.clear();
    ClearAuthorizationData();
    pendingError = ErrorCode::None;
    platformUnreachable = false;
    // Lets the next Awake read the saved queue again; the saved key itself is not touched here.
    queueRestored = false;
    storeURL.clear();
    openURL = nullptr;
}

void StamoraManager::Awake() {
    instance = this;
    // The bundles must be in place before RestoreQueue, which looks up each saved id among them.
    bundles = StamoraBundle::All();
    RestoreQueue();
}

// ---- The saved queue --------------------------------------------------------------------------------

void StamoraManager::SaveQueue() {
    std::string ids;
    // Ids are joined with a newline between them, and a bundle earned twice appears twice. An
    // empty queue deletes the key.
    for (const StamoraBundle& b : collectibleBundles) ids += (ids.empty() ? "" : "\n") + b.Id();
    if (ids.empty())
        engine::PlayerPrefs::DeleteKey(kQueueKey);
    else
        engine::PlayerPrefs::SetString(kQueueKey, ids);
    engine::PlayerPrefs::Save();
}

void StamoraManager::RestoreQueue() {
    // The flag is set and tested in one step. Without it a second call would append the saved
    // bundles to the queue again.
    if (std::exchange(queueRestored, true)) return;
    const std::string saved = engine::PlayerPrefs::GetString(kQueueKey);
    std::size_t start = 0;
    // Walks the ids between newlines. For "a\nb" the first pass takes "a" and moves start to 2;
    // the second finds no newline, takes "b" up to the end and moves start past it, which ends the
    // loop.
    while (start < saved.size()) {
        std::size_t end = saved.find('\n', start);
        if (end == std::string::npos) end = saved.size();
        const std::string id = saved.substr(start, end - start);
        start = end + 1;
        const auto found =
            std::find_if(bundles.begin(), bundles.end(), [&](const StamoraBundle& b) { return b.Id() == id; });
        if (found != bundles.end())
            collectibleBundles.push_back(*found);
        else if (!id.empty())
            engine::Log::Warning(std::string("Stamora: the saved reward queue names no bundle of the game: ") +
                                 id.substr(0, 64) + "; it is dropped");
    }
    if (!collectibleBundles.empty())
        engine::Log::Info("Stamora: " + std::to_string(collectibleBundles.size()) + " rewards wait to be claimed");
}

void StamoraManager::OnBundleClaimed(const StamoraBundle& bundle) {
    // Bundles compare by id, and only the first match is erased, so a bundle that was earned twice
    // still waits once after one claim.
    const auto found = std::find(collectibleBundles.begin(), collectibleBundles.end(), bundle);
    if (found != collectibleBundles.end()) collectibleBundles.erase(found);
    SaveQueue();
}

void StamoraManager::OnBundlesCollected() { SaveQueue(); }

void StamoraManager::Start() {
    if (StamoraService* client = Client()) {
        // The subscriptions are kept in members because the listeners capture this and must not
        // outlive the manager.
        authorization =
            client->OnAuthorization.Listen([this](const std::string& code, const std::vector<std::uint8_t>& qr,
                                                  const std::string& link) { OnAuthorization(code, qr, link); });
        authorized = client->OnAuthorized.Listen([this](const std::string& user, const std::string& nick,
                                                        const std::string& link) { OnAuthorized(user, nick, link); });
        error = client->OnError.Listen([this](ErrorCode e) { OnError(e); });
        achievements = client->OnAchievements.Listen([this](const std::vector<Achievement>& a) { OnAchievements(a); });
        collected = client->OnCollectAchievements.Listen([this](bool ok) { OnCollectAchievements(ok); });
    } else {
        engine::Log::Warning("StamoraManager: no platform client; the link is off");
    }
    // Left with the manager: the game manager outlives this scene's instance.
    if (GameManager* gm = GameManager::GetInstance()) dayStart = gm->AfterDayStart().Listen([this] { OnDayStart(); });
}

void StamoraManager::OnDestroy() {
    // Another manager may have registered itself in Awake by now, and its entry must not be wiped
    // by the old one.
    if (instance.Get() == this) instance.Reset();
}

void StamoraManager::ReportFields(engine::Fields& f) const {
    // A count of -1 means that no achievement list has been received, while 0 means that the list
    // is used up.
    f("pendingError", StamoraService::ErrorName(pendingError))("collectibleBundles", CollectibleBundleCount())(
        "pendingAchievements", pendingAchievements ? static_cast<int>(pendingAchievements->size()) : -1)(
        "pendingCollectAchievement", pendingCollectAchievement ? pendingCollectAchievement->uuid : std::string())(
        "userCode", userCode)("appCode", appCode)("hasQrCode", !qrCode.empty())("platformUnreachable",
                                                                                platformUnreachable);
}

// ---- The day start ----------------------------------------------------------------------------------

void StamoraManager::OnDayStart() {
    StamoraService* client = Client();
    if (!client) return;
    // A log-in already under way is left alone, since its own OnAuthorized will ask for the
    // achievements.
    switch (client->CurrentState()) {
        case StamoraService::State::Authorized:
            client->Achievements();
            break;
        case StamoraService::State::NotAuthorized:
            client->Authorize();
            break;
        case StamoraService::State::Authorization:
            break;
    }
}

// ---- The client's events ----------------------------------------------------------------------------

void StamoraManager::OnAuthorization(const std::string& code, const std::vector<std::uint8_t>& qr,
                                     const std::string& link) {
    userCode = code;
    qrCode = qr;
    appLink = link;
    platformUnreachable = false;
    engine::Log::Info("APPLINK: " + link);
    // The code is whatever follows the last slash, so a link ending in "/link/K7P2QX" gives
    // K7P2QX. A link without a slash, or with nothing after the last one, gives an empty code.
    const std::size_t slash = link.rfind('/');
    appCode = slash == std::string::npos ? std::string() : link.substr(slash + 1);
}

void StamoraManager::OnAuthorized(const std::string&, const std::string&, const std::string& link) {
    appLink = link;
    if (StamoraService* client = Client()) client->Achievements();
}

void StamoraManager::OnError(ErrorCode e) {
    switch (e) {
        case ErrorCode::TokenOrProductIsNotRegistered:
        case ErrorCode::GameDeletedOrInactive: {
            // The client de-authorizes itself before it reports a failed connection or poll, so
            // a token still held means the platform dropped a link the player had: that is the
            // one the shop tells of. Without a link the player only learns on the link panel
            // that the platform is out of reach; the next day start tries again.
            const StamoraService* client = Client();
            if (client && client->IsAuthorized()) {
                engine::Log::Error(e == ErrorCode::TokenOrProductIsNotRegistered
                                       ? "Error: token or product is not registered."
                                       : "Error: game is disconneced from stamora or is inactive.");
                // The error is kept for the shop's error view, while Reconnect at once gives up
                // the old link and starts a new log-in.
                pendingError = e;
                Reconnect();
            } else {
                engine::Log::Warning(
                    "Stamora: no connection could be opened; the game tries again at the next day start");
                // The code, picture and link of an earlier attempt are dropped. The flag then
                // stays set until OnAuthorization brings new ones.
                ClearAuthorizationData();
                platformUnreachable = true;
            }
            break;
        }
        case ErrorCode::AchievementIsCollectedOrExpired:
            engine::Log::Error("Can not collect achievement: already collected or expired.");
            break;
        case ErrorCode::AchievementIsUnknown:
            engine::Log::Error("Can not collect achievement: achievement is unknown.");
            break;
        default:
            engine::Log::Error(std::string("Unhandled error! ErrorCode: ") + StamoraService::ErrorName(e));
            break;
    }
}

void StamoraManager::OnAchievements(const std::vector<Achievement>& list) {
    for (const Achievement& a : list) {
        const StamoraBundle* found = nullptr;
        for (const StamoraBundle& b : bundles)
            if (b.Id() == a.rewardUuid) {
                found = &b;
                break;
            }
        // An achievement whose bundle the game lacks adds nothing to the queue, but it stays in
        // the list that is stored below.
        if (!found) {
            engine::Log::Info("reward not found for id: " + a.rewardUuid);
            continue;
        }
        engine::Log::Info("Collectible bundle added for id: " + a.rewardUuid);
        collectibleBundles.push_back(*found);
    }
    // The queue is saved before the collecting starts, so the earned bundles are in the store
    // before the platform is told to mark anything as collected.
    SaveQueue();
    pendingAchievements = list;
    // The old wait is stopped first, so that two of them never run side by side and each take an
    // achievement.
    StopCoroutine(collecting);
    collecting = StartCoroutine(WaitAndCollectAchievement());
}

void StamoraManager::OnCollectAchievements(bool success) {
    if (success) {
        if (pendingCollectAchievement)
            pendingCollectAchievement.reset();
        else
            engine::Log::Error("Could not collect item because there is no pending collect!");
    } else {
        engine::Log::Error("Could not collect item: " +
                           (pendingCollectAchievement ? pendingCollectAchievement->rewardUuid : std::string("null")));
        // A failed achievement is let go and not put back in the list, so the chain moves on to
        // the next one.
        pendingCollectAchievement.reset();
    }
    StopCoroutine(collecting);
    collecting = StartCoroutine(WaitAndCollectAchievement());
}

// ---- Operations -------------------------------------------------------------------------------------

void StamoraManager::Reconnect() {
    StamoraService* client = Client();
    // Only a held link can be dropped. The order below matters too: the client gives up its
    // authorization first and then asks for a new one.
    if (!client || !client->IsAuthorized()) return;
    engine::Log::Info("Stamora is disconnected");
    appLink.clear();
    client->DeAuthorize();
    client->Authorize();
}

void StamoraManager::CollectFirstAchievement() {
    // This is where the chain of collecting ends: with the list empty no request goes out, so no
    // answer comes to start another wait.
    if (!pendingAchievements || pendingAchievements->empty()) return;
    // The entry is copied before it is erased, because its uuid is still needed for the request
    // and its rewardUuid for a failure message.
    pendingCollectAchievement = pendingAchievements->front();
    pendingAchievements->erase(pendingAchievements->begin());
    if (StamoraService* client = Client())
        client->CollectAchievement(pendingCollectAchievement->uuid, StamoraService::NewGuid());
}

namespace {
bool Open(const std::string& url) {
    // A function set in openURL takes the place of the engine's way of opening links, for both the
    // store and the app.
    return StamoraManager::openURL ? StamoraManager::openURL(url) : engine::ExternalLinks::Open(url);
}
}  // namespace

void StamoraManager::OpenStamoraStore() {
    if (storeURL.empty()) {
        engine::Log::Error("Can't open the stamora store page: no address is set");
        return;
    }
    Open(storeURL);
}

void StamoraManager::OpenStamoraApp() {
    if (appLink.empty()) {
        engine::Log::Error("Can't open stamora app: AppLink is null or empty!");
        return;
    }
    Open(appLink);
}

void StamoraManager::ShowError(ErrorCode e) {
    PanelManager* pm = PanelManager::GetInstance();
    if (!pm) return;
    // The pop-up's template makes a StamoraErrorPopup; it is told which error to show.
    if (auto* popup = dynamic_cast<StamoraErrorPopup*>(pm->ShowPanel("StamoraErrorPanel"))) popup->Initialize(e);
}

void StamoraManager::ShowErrorInTime(ErrorCode e, float time) {
    StartCoroutine(InvokeWhenNoPopups([this, e] { ShowError(e); }, time));
}

// The function is taken by value, so the coroutine owns its copy across the waits after the caller
// has returned.
engine::Routine StamoraManager::InvokeWhenNoPopups(std::function<void()> act, float time) {
    co_await engine::WaitForSecondsRealtime(time);
    // Checks once a frame until no window is on top. The loop also ends if the panel manager is
    // gone, and the action must cope with that, as ShowError does.
    while (const PanelManager* pm = PanelManager::GetInstance()) {
        if (!pm->GetTopmostWindow()) break;
        co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
    if (act) act();
}

engine::Routine StamoraManager::Invoke(std::function<void()> act, float time) {
    co_await engine::WaitForSecondsRealtime(time);
    co_await engine::NextFrame();
    if (act) act();
}

engine::Routine StamoraManager::WaitAndCollectAchievement() {
    while (true) {
        // The client is fetched again in each frame, as it may go away during the wait; the
        // routine then ends without collecting.
        const StamoraService* client = Client();
        if (!client) co_return;
        if (client->CanCollectAchievement()) break;
        co_await engine::NextFrame();
    }
    CollectFirstAchievement();
}

}  // namespace hamfall
