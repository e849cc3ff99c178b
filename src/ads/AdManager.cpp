/*
 * Fetches a mediation configuration over HTTP, builds the ad source it asks for, and shows the
 * first ready ad in the configured order. Sources report back through notices, which record what
 * is loaded, showing, closed or earned. Update then does the frame's work: it ticks the sources,
 * starts queued routines, gives back time and sound, drives the shroud and pays out rewards.
 * ApplyConfiguration replaces the sources, so a notice is matched against the ones held now. The
 * static functions reach the manager through Instance and have an answer for when there is none.
 */
#include "ads/AdManager.h"

#include "ads/AdmobBanner.h"
#include "ads/AdmobMediator.h"
#include "ads/MobileAdsSdk.h"
#include "engine/Audio.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/HttpSafety.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>
#include <cstdio>

namespace Orvane::AdManagement {

// Set in Awake and reset in OnDestroy by the same manager, so between the two it names the one in
// charge.
engine::Handle<AdManager> AdManager::Instance;

namespace {
constexpr auto Detailed = LoggingMode::Detailed;
constexpr auto Basic = LoggingMode::Basic;

// Flags in log lines read as the game's other texts write them.
const char* BoolText(bool value) { return value ? "True" : "False"; }

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The first provider of `order` that has an ad ready.
std::shared_ptr<Mediator> FirstReady(const std::vector<std::string>& order,
                                     const std::map<std::string, std::shared_ptr<Mediator>>& ready, std::string& name) {
    // The order decides, not the map: with order A, B and only B ready, B is returned and `name`
    // becomes B. With none ready, `name` is left as it was.
    for (const std::string& provider : order) {
        if (auto it = ready.find(provider); it != ready.end()) {
            name = provider;
            return it->second;
        }
    }
    return nullptr;
}
}  // namespace

// ---- Logging ---------------------------------------------------------------------------------------

void AdManager::Log(std::optional<LoggingMode> need, std::string_view text, engine::LogLevel level) {
    const AdManager* m = Instance.Get();
    // With no manager yet, lines are filtered as in Basic mode.
    const LoggingMode mode = m ? m->logging : LoggingMode::Basic;
    if (mode == LoggingMode::Disabled) return;
    // An exact match, not a threshold: a Basic line is dropped in Detailed mode. That is why some
    // events are logged twice, with one text for each mode. A line with no `need` is written in
    // both.
    if (need && *need != mode) return;
    engine::Log::Write(level, text);
}

void AdManager::ResetStatics() {
    // The transport and the connection test are shared by all managers, so they outlive any one of
    // them until cleared here. Instance is not touched.
    transport = nullptr;
    hasConnection = {};
    MobileAdsSdk::Reset();
    AdmobBanner::ResetStatics();
}

void AdManager::LogAlways(std::string_view text, engine::LogLevel level) { engine::Log::Write(level, text); }

// ---- Life ------------------------------------------------------------------------------------------

AdManager* AdManager::Create(const std::function<void(AdManager&)>& configure) {
    // A live manager is returned as it stands, and `configure` is not run on it.
    if (AdManager* live = GetInstance()) return live;
    // Open until the function returns, so both the adding of the component and `configure` happen
    // inside it.
    engine::World::BuildScope scope;
    AdManager* manager = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
    if (configure) configure(*manager);
    return manager;
}

void AdManager::Awake() {
    Log(Detailed, "AdManager OnRewardEarned event invokations: " + std::to_string(OnRewardEarnedEvent.Count()));
    // A second manager removes its own object and leaves before it subscribes, fetches or takes
    // over Instance.
    if (AdManager* live = GetInstance(); live && live != this) {
        engine::Destroy(&GetGameObject());
        return;
    }
    // Set before the steps below, since Log and the static properties that a listener may call
    // read it.
    Instance = this;
    engine::DontDestroyOnLoad(&GetGameObject());
    sceneLoaded = engine::SceneManager::SceneLoaded().Listen([this](const std::string& s) { OnSceneLoaded(s); });
    if (ShouldUpdateMediationInfo()) GetMediationInfo();
    if (adsEnabled) OnAdsEnabled.Invoke();
    if (engine::GameObject* s = shroud.Get()) s->SetActive(false);
}

void AdManager::OnDestroy() {
    // A duplicate turned away in Awake comes through here too, and must not clear the Instance of
    // the manager that stays.
    if (Instance.Get() != this) return;
    // A manager that goes with the ad on screen gives back what it stilled.
    if (pausedTime) engine::Time::SetTimeScale(timeScaleBeforeAd);
    if (pausedAudio) engine::Audio::SetPaused(false);
    mediators.clear();
    Instance.Reset();
}

// ---- Properties ------------------------------------------------------------------------------------

bool AdManager::AdsEnabled() {
    const AdManager* m = Instance.Get();
    return m && m->adsEnabled;
}

void AdManager::SetAdsEnabled(bool value) {
    AdManager* m = Instance.Get();
    if (!m) return;
    Log(Detailed,
        engine::Format("Trying to set AdsEnabled to: {0}, value was: {1}", BoolText(value), BoolText(m->adsEnabled)));
    // Listeners hear changes only: setting true twice invokes OnAdsEnabled once.
    if (m->adsEnabled == value) return;
    m->adsEnabled = value;
    if (value)
        m->OnAdsEnabled.Invoke();
    else
        m->OnAdsDisabled.Invoke();
}

// Ready means enabled and configured; it does not say that an ad has loaded.
bool AdManager::AdsReady() {
    const AdManager* m = Instance.Get();
    return AdsEnabled() && m->mediationData.has_value();
}

bool AdManager::CanShowInterstitial() const {
    // The time left is counted down in Update, and the map has an entry only while a source has
    // reported a loaded ad.
    return adsEnabled && interstitialsEnabled && interstitialTimeLeft <= 0 && !interstitials.empty();
}

bool AdManager::CanShowRewarded() const { return adsEnabled && !rewardedAds.empty(); }

bool AdManager::IsShowingShroud() const {
    const engine::GameObject* s = shroud.Get();
    return s && s->ActiveSelf();
}

bool AdManager::ShouldUpdateMediationInfo() const {
    // A fetch still running, or waiting for a connection, counts as the update.
    if (mediationInfoRoutine) return false;
    // The time is stamped when a configuration is applied, so a failed fetch does not start the
    // interval. With an interval of 300 and a stamp of 100, the answer is false at 399 and true at
    // 400. Unscaled time keeps this going while the game is paused.
    return !lastMediationUpdate || engine::Time::UnscaledTime() - *lastMediationUpdate >= minUpdateInterval;
}

// ---- Showing ---------------------------------------------------------------------------------------

void AdManager::ShowInterstitial() {
    if (!adsEnabled || !CanShowInterstitial() || !mediationData) return;
    Log(Detailed, "Trying to show interstitial...");
    std::string name;
    std::shared_ptr<Mediator> source = FirstReady(mediationData->interstitial, interstitials, name);
    // The map may hold only providers that the order does not name; then nothing is shown and the
    // timer keeps its value.
    if (!source) return;
    Log(Detailed, engine::Format("Showing {0} interstitial...", name));
    Log(Basic, "Showing interstitial...");
    // The ad is spent once shown, and the provider comes back only with its next loaded notice.
    // This and the two lines below come before the call to the source, so that a notice sent from
    // inside that call finds them already in place.
    interstitials.erase(name);
    lastShownInterstitial = source;
    interstitialTimeLeft = static_cast<float>(mediationData->interstitial_timer);
    source->ShowInterstitial();
}

void AdManager::ShowRewarded() {
    if (!adsEnabled || !CanShowRewarded() || !mediationData) return;
    Log(Detailed, "Trying to show rewarded...");
    std::string name;
    std::shared_ptr<Mediator> source = FirstReady(mediationData->rewarded, rewardedAds, name);
    if (!source) return;
    Log(Detailed, engine::Format("Showing {0} Rewarded...", name));
    Log(Basic, "Showing Rewarded...");
    rewardedAds.erase(name);
    lastShownRewarded = source;
    // Optional: a rewarded ad can also put off the next interstitial by a full interval.
    if (rewardedResetsInterstitial) interstitialTimeLeft = static_cast<float>(mediationData->interstitial_timer);
    source->ShowRewarded();
}

void AdManager::ResetInterstitialTime() {
    // Without a configuration there is no interval to restart, and the time left stays.
    if (mediationData) interstitialTimeLeft = static_cast<float>(mediationData->interstitial_timer);
}

// ---- Notices from the sources ----------------------------------------------------------------------

bool AdManager::IsValidMediator(const Mediator* mediator) const {
    // Compares addresses and never looks into `mediator`, so a pointer to a source already gone
    // can be asked about.
    return mediator && std::any_of(mediators.begin(), mediators.end(),
                                   [&](const std::shared_ptr<Mediator>& m) { return m.get() == mediator; });
}

namespace {
// Turns the bare reference of a notice into the owning pointer the maps store. Null means the
// source was dropped by a new configuration or by ClearMediationInfo.
std::shared_ptr<Mediator> Held(const std::vector<std::shared_ptr<Mediator>>& mediators, const Mediator& m) {
    for (const auto& held : mediators)
        if (held.get() == &m) return held;
    return nullptr;
}
}  // namespace

void AdManager::OnInterstitialLoaded(Mediator& mediator) {
    // A load finished by a source already replaced is ignored. A repeated notice changes nothing,
    // as try_emplace keeps the entry that is there.
    if (auto held = Held(mediators, mediator)) interstitials.try_emplace(mediator.Provider(), held);
}

void AdManager::OnInterstitialExpired(Mediator& mediator) { interstitials.erase(mediator.Provider()); }

void AdManager::OnRewardedLoaded(Mediator& mediator) {
    if (auto held = Held(mediators, mediator)) rewardedAds.try_emplace(mediator.Provider(), held);
}

void AdManager::OnRewardedExpired(Mediator& mediator) { rewardedAds.erase(mediator.Provider()); }

void AdManager::EarnReward(Mediator* mediator, int amount) {
    if (!mediator) return;
    // One waiting reward per source: a second notice before the next delivery is dropped, so two
    // notices of 10 pay 10, not 20.
    if (std::any_of(rewards.begin(), rewards.end(),
                    [&](const Common::Reward& r) { return r.mediator.get() == mediator; }))
        return;
    std::shared_ptr<Mediator> held = Held(mediators, *mediator);
    // A source replaced while its ad ran still pays; the entry then keeps it alive until the
    // reward is delivered.
    if (!held) held = mediator->shared_from_this();
    rewards.push_back({held, amount});
    // Takes the shroud away and lets the interstitial timer run again, but adOnScreen stays set,
    // so time and sound wait for the close.
    isShowingAd = false;
}

void AdManager::OnAdShowing(Mediator&) {
    isShowingAd = true;
    adOnScreen = true;
    // Cancels a restore asked for by an earlier close or focus and not yet carried out.
    handleUnpause = false;
    // Still only what is running, and remember that it was this manager that stilled it: time
    // already stopped by the game's own pause stays the game's to restart.
    if (pauseWhenShowingAd && !pausedTime && engine::Time::TimeScale() != 0) {
        timeScaleBeforeAd = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0);
        pausedTime = true;
    }
    if (muteWhenShowingAd && !pausedAudio && !engine::Audio::Paused()) {
        engine::Audio::SetPaused(true);
        pausedAudio = true;
    }
}

void AdManager::OnAdClosing(Mediator& mediator, bool isRewarded) {
    isShowingAd = false;
    adOnScreen = false;
    // Only a request: the next Update restores time and sound, unless another ad opens first and
    // withdraws it.
    handleUnpause = true;
    // The last shown source is held weakly, so one already destroyed locks to null and matches
    // nothing.
    if (isRewarded && lastShownRewarded.lock().get() == &mediator) {
        Log(Detailed, engine::Format("Closed {0} rewarded!", mediator.Provider()));
        OnRewardedClosedEvent.Invoke();
    } else if (!isRewarded && lastShownInterstitial.lock().get() == &mediator) {
        Log(Detailed, engine::Format("Closed {0} interstitial!", mediator.Provider()));
    }
}

void AdManager::OnRewardedCancelled(Mediator& mediator) {
    // A cancel from any source but the one last shown is not passed on.
    if (lastShownRewarded.lock().get() != &mediator) return;
    Log(Detailed, engine::Format("Cancelled {0} rewarded!", mediator.Provider()));
    OnRewardedCancelledEvent.Invoke();
}

// Held until the next Update, which starts it as a coroutine of this manager.
void AdManager::QueueRoutine(engine::Routine routine) { queuedRoutines.push_back(std::move(routine)); }

// ---- Frame -----------------------------------------------------------------------------------------

void AdManager::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    if (adsEnabled) {
        // Copied: a source may be dropped while it ticks.
        const auto sources = mediators;
        for (const auto& m : sources) m->Tick();
        // Runs in unscaled time and stands still while an ad shows, so the length of an ad does
        // not count towards the wait for the next one.
        if (mediationData && !isShowingAd && interstitialTimeLeft > 0) interstitialTimeLeft -= dt;
    }
    // Emptied before any routine starts, so one that queues another does not change the list being
    // walked; the new one starts next frame.
    auto queued = std::exchange(queuedRoutines, {});
    for (engine::Routine& r : queued) StartCoroutine(std::move(r));
    if (handleUnpause) {
        // Cleared even if Unpause then declines because an ad is up; the close of that ad asks
        // again.
        handleUnpause = false;
        Unpause();
    }
    if (engine::GameObject* s = shroud.Get()) {
        if (isShowingAd) {
            shroudActiveTime += dt;
            // The shroud is up for at most maxShroudActiveTime per ad. With a limit of 8 it goes
            // down in the frame where the sum reaches 8, though the ad may still be showing.
            const bool keep = shroudActiveTime < maxShroudActiveTime;
            if (s->ActiveSelf() != keep) s->SetActive(keep);
        } else {
            // Starts the count afresh for the next ad.
            shroudActiveTime = 0;
            if (s->ActiveSelf()) s->SetActive(false);
        }
    }
    // Outside the adsEnabled test, so a reward already earned is paid even if ads have been turned
    // off since.
    DeliverRewards();
}

// For a caller about to set the time scale itself. If the game ran at 1 and an ad stopped it, a
// caller passing 0 gets 1 back, and this manager no longer restores time when the ad closes. If
// the manager did not stop time, `current` comes back unchanged.
float AdManager::TakeOverTimeScale(float current) {
    AdManager* m = Instance.Get();
    if (!m || !m->pausedTime) return current;
    m->pausedTime = false;
    return m->timeScaleBeforeAd;
}

void AdManager::Unpause() {
    // An ad still on screen keeps the game still: a focus regained over it restores nothing,
    // the earned card waiting for its close included.
    if (isShowingAd || adOnScreen) return;
    if (pausedTime) {
        pausedTime = false;
        // Only the stillness this manager made: if something else has set the time since, it
        // stays as that left it.
        if (pauseWhenShowingAd && engine::Time::TimeScale() == 0) engine::Time::SetTimeScale(timeScaleBeforeAd);
    }
    if (pausedAudio) {
        pausedAudio = false;
        if (muteWhenShowingAd) engine::Audio::SetPaused(false);
    }
}

void AdManager::DeliverRewards() {
    if (rewards.empty()) return;
    Log(Detailed, "Rewards waiting: " + std::to_string(rewards.size()));
    // All rewards waiting in a frame reach the listeners as one event: 10 and 25 from two sources
    // arrive as 35.
    int sum = 0;
    for (const Common::Reward& r : rewards) {
        sum += r.amount;
        Log(Basic, "User rewarded!");
        Log(Detailed, "User rewarded by " + (r.mediator ? r.mediator->Provider() : std::string()));
    }
    // Emptied before the event, so neither a listener that throws nor one that earns again can
    // cause these to be paid twice.
    rewards.clear();
    try {
        OnRewardEarnedEvent.Invoke(sum);
    } catch (const std::exception& e) {
        LogAlways(std::string("AdManager: a reward listener failed (") + e.what() + "); its listeners are dropped",
                  engine::LogLevel::Error);
        // The exception ends here rather than leaving Update. All the listeners go, not just the
        // one that threw.
        OnRewardEarnedEvent.Clear();
    } catch (...) {
        LogAlways("AdManager: a reward listener failed; its listeners are dropped", engine::LogLevel::Error);
        OnRewardEarnedEvent.Clear();
    }
}

void AdManager::OnApplicationFocus(bool focused) {
    // Losing focus changes nothing here; only its return asks for an update and a restore.
    if (!focused) return;
    if (updateOnAppFocus && ShouldUpdateMediationInfo()) GetMediationInfo();
    LogAlways(engine::Format("AdManager app focus! Timescale: {0}, Audio pause: {1}, Showing ad: {2}",
                             engine::Time::TimeScale(), BoolText(engine::Audio::Paused()), BoolText(isShowingAd)));
    handleUnpause = true;
}

void AdManager::OnSceneLoaded(const std::string&) {
    Log(Detailed, "Scene loaded, checking for banners.");
    // Handles of banners already destroyed go first, so an empty list below means no live banner.
    std::erase_if(banners, [](const engine::Handle<AdmobBanner>& b) { return !b.Get(); });
    if (banners.empty()) {
        Log(Detailed, "No banners found.");
    } else {
        for (const auto& b : banners)
            if (AdmobBanner* banner = b.Get(); banner && !banner->IsPersistent()) banner->DestroyBanner();
        Log(Detailed, "Scene loaded, all banners destroyed.");
    }
    if (updateOnLevelLoad && ShouldUpdateMediationInfo()) GetMediationInfo();
}

// ---- Banners ---------------------------------------------------------------------------------------

void AdManager::RegisterBanner(AdmobBanner& banner) {
    const bool known = std::any_of(banners.begin(), banners.end(),
                                   [&](const engine::Handle<AdmobBanner>& b) { return b.Get() == &banner; });
    // Registering twice adds one entry. A banner that comes before the configuration is
    // initialized later, by ApplyConfiguration.
    if (!known) banners.emplace_back(&banner);
    if (AdsReady()) banner.Initialize(mediationData->admob.smart_banner);
}

void AdManager::UnregisterBanner(AdmobBanner& banner) {
    // Sweeps out the handles of dead banners along with this one.
    std::erase_if(banners, [&](const engine::Handle<AdmobBanner>& b) { return !b.Get() || b.Get() == &banner; });
}

// ---- AdMob units -----------------------------------------------------------------------------------

bool AdManager::CanShowAdmobInterstitial(const std::string& id) const {
    const auto admobSource = GetMediator<AdmobMediator>();
    // Named units share the timer with mediated interstitials. The source is null when the
    // configuration lists AdMob for neither kind of ad.
    return adsEnabled && interstitialsEnabled && interstitialTimeLeft <= 0 && admobSource &&
           admobSource->CanShowInterstitialOnID(id);
}

void AdManager::ShowAdmobInterstitial(const std::string& id) {
    if (!CanShowAdmobInterstitial(id)) return;
    const auto source = GetMediator<AdmobMediator>();
    Log(Detailed, "Trying to show admob interstitial... (" + id + ")");
    // The mediated entry stands for the default unit, so showing that unit directly uses the entry
    // up. An extra unit leaves it in place.
    if (id == source->defaultInterstitialID) interstitials.erase(source->Provider());
    lastShownInterstitial = source;
    interstitialTimeLeft = mediationData ? static_cast<float>(mediationData->interstitial_timer) : 0;
    source->ShowInterstitial(id);
}

namespace {
const std::string* ExtraUnit(const std::vector<std::string>& units, int index) {
    // Null for an index outside the list: with two units, both -1 and 2 give null. The pointer
    // points into `units`, which must outlive its use.
    return index >= 0 && static_cast<std::size_t>(index) < units.size() ? &units[index] : nullptr;
}
}  // namespace

bool AdManager::CanShowExtraAdmobInterstitial(int index) const {
    const std::string* id = ExtraUnit(admob.CurrentPlatform().extraInterstitialIDs, index);
    return id && CanShowAdmobInterstitial(*id);
}

void AdManager::ShowExtraAdmobInterstitial(int index) {
    if (const std::string* id = ExtraUnit(admob.CurrentPlatform().extraInterstitialIDs, index))
        ShowAdmobInterstitial(*id);
}

int AdManager::FindExtraAdmobInterstitial(const std::vector<int>& priorities) const {
    // Tries the indexes in the order given and returns the unit's index, not its place in
    // `priorities`: for {2, 0} with only unit 0 ready, the result is 0. The -1 for none can be
    // passed to the show call, which then does nothing.
    for (int index : priorities)
        if (CanShowExtraAdmobInterstitial(index)) return index;
    return -1;
}

bool AdManager::CanShowAdmobRewarded(const std::string& id) const {
    const auto admobSource = GetMediator<AdmobMediator>();
    // Rewarded units depend neither on the interstitial timer nor on interstitialsEnabled.
    return adsEnabled && admobSource && admobSource->CanShowRewardedOnID(id);
}

void AdManager::ShowAdmobRewarded(const std::string& id) {
    if (!CanShowAdmobRewarded(id)) return;
    const auto source = GetMediator<AdmobMediator>();
    Log(Detailed, "Trying to show admob rewarded... (" + id + ")");
    // As with interstitials, only the default unit has a mediated entry to use up.
    if (id == source->defaultRewardedID) rewardedAds.erase(source->Provider());
    lastShownRewarded = source;
    if (rewardedResetsInterstitial && mediationData)
        interstitialTimeLeft = static_cast<float>(mediationData->interstitial_timer);
    source->ShowRewarded(id);
}

bool AdManager::CanShowExtraAdmobRewarded(int index) const {
    const std::string* id = ExtraUnit(admob.CurrentPlatform().extraRewardedIDs, index);
    return id && CanShowAdmobRewarded(*id);
}

void AdManager::ShowExtraAdmobRewarded(int index) {
    if (const std::string* id = ExtraUnit(admob.CurrentPlatform().extraRewardedIDs, index)) ShowAdmobRewarded(*id);
}

int AdManager::FindExtraAdmobRewarded(const std::vector<int>& priorities) const {
    for (int index : priorities)
        if (CanShowExtraAdmobRewarded(index)) return index;
    return -1;
}

// ---- Mediation configuration -----------------------------------------------------------------------

std::string AdManager::CreateURL(const std::string& part1, const std::string& part2) {
    std::string base = part1;
    // Leaves one slash at the join: "host" with "/api" and "host/" with "api" both give
    // "host/api". Just one leading slash is taken from the second part.
    if (base.empty() || base.back() != '/') base += '/';
    std::string_view path = part2;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return base + std::string(path);
}

void AdManager::GetMediationInfo() {
    // One fetch at a time; a call during a fetch is dropped, not queued.
    if (mediationInfoRoutine) return;
    mediationInfoRoutine = StartCoroutine(FetchRoutine());
}

engine::Routine AdManager::FetchRoutine() {
    Log(std::nullopt, "Getting mediation data...");
    // `done` ends the wait, while `answered` tells a reply from a request that got none and may be
    // asked again.
    struct Answer {
        bool done = false;
        int status = 0;
        std::string body;
        bool answered = false;
    };
    auto answer = std::make_shared<Answer>();
    // Escaped so that a slash or other special character in a value cannot split the path into
    // more segments.
    const std::string key = engine::HttpSafety::EscapeSegment(androidKey),
                      secret = engine::HttpSafety::EscapeSegment(androidSecret);
    const std::string url = CreateURL(
        serverURL,
        engine::Format("/api/mediation/{0}/{1}/{2}", engine::HttpSafety::EscapeSegment(version), key, secret));
    for (;;) {
        // With no connection test set, the connection counts as up. The wait checks for that
        // again, as the test may be cleared meanwhile.
        if (hasConnection && !hasConnection()) {
            Log(std::nullopt, "Waiting for connection...");
            co_await engine::WaitUntil([] { return !hasConnection || hasConnection(); });
            Log(std::nullopt, "Connection restored...");
        }
        *answer = {};
        if (transport) {
            // Weak, so a reply that comes after the routine was stopped and its frame destroyed
            // finds nothing to write to.
            std::weak_ptr<Answer> weak = answer;
            transport->Get(url, {key, secret, androidKey, androidSecret},
                           [weak](int status, std::string body, bool answered) {
                               if (auto a = weak.lock()) *a = {true, status, std::move(body), answered};
                           });
        } else {
            *answer = {true, 0, {}, true};
        }
        // The wait's test holds a plain pointer: the frame keeps the answer alive, and a capture
        // that must be destroyed inside a co_await expression is what this compiler gets wrong.
        const Answer* waiting = answer.get();
        // The transport may reply inside Get, and without a transport the answer is filled in at
        // once; then there is nothing to wait for.
        if (!answer->done) co_await engine::WaitUntil([waiting] { return waiting->done; });
        OnMediationInfoRecieved(answer->status, answer->body);
        // No answer for want of a connection (the game started offline, the service not up
        // yet): the fetch waits for one and asks again, rather than ending with no ads until a
        // later scene load.
        if (answer->answered || !hasConnection || hasConnection()) break;
    }
    // Puts at least one frame between the start of the routine and the clearing of its handle.
    // Were the body to run through inside StartCoroutine, the handle would be cleared first and
    // then assigned, and would block later fetches.
    co_await engine::NextFrame();
    mediationInfoRoutine = {};
}

void AdManager::OnMediationInfoRecieved(int responseCode, const std::string& response) {
    Log(Basic, engine::Format("Mediation info recieved: {0}", responseCode));
    Log(Detailed, engine::Format("Mediation info recieved: {0} - {1}", responseCode, response));
    // Any other status, the 0 of a missing transport included, leaves the earlier configuration
    // and its loaded ads in use.
    if (responseCode != 200) return;
    std::string error;
    // If the text does not parse but an earlier configuration exists, that one is applied again,
    // which rebuilds the source and restarts the timer.
    if (std::optional<Common::MediationData> parsed = Common::MediationData::Parse(response, error)) {
        mediationData = std::move(parsed);
    } else {
        Log(Basic, "Could not convert mediation data!");
        Log(Detailed, "Could not convert mediation data! Error: " + error);
        // Without an earlier configuration there is nothing to go on with.
        if (!mediationData) return;
    }
    ApplyConfiguration();
}

void AdManager::ApplyConfiguration() {
    // Needs mediationData to be set; the one caller returns early when it is not.
    const Common::MediationData& data = *mediationData;
    Log(Detailed, "Interstitial mediation order: " + Joined(data.interstitial) +
                      "\nRewarded mediation order: " + Joined(data.rewarded));
    // The two maps own their sources as well, so all three are cleared together; an entry left
    // behind would still offer an ad of a replaced source.
    mediators.clear();
    interstitials.clear();
    rewardedAds.clear();
    LogAlways("Mediation App Version: " + std::to_string(data.app_version));
    const bool admobInterstitial = data.InInterstitialList(AdmobMediator::provider);
    const bool admobRewarded = data.InRewardedList(AdmobMediator::provider);
    // One source serves both lists, and the two flags tell it which kinds to handle. With AdMob in
    // neither list no source is built.
    if (admobInterstitial || admobRewarded) {
        auto source = std::make_shared<AdmobMediator>();
        // Added before Initialize, because a loaded notice sent during it would be ignored from a
        // source not yet held.
        mediators.push_back(source);
        const auto& platform = admob.CurrentPlatform();
        source->Initialize(platform.appID, data.admob.interstitial_ad_unit_id, platform.extraInterstitialIDs,
                           data.admob.rewarded_video_ad_unit_id, platform.extraRewardedIDs, admobInterstitial,
                           admobRewarded);
    }
    // The install override applies only while the key is absent. It is written just below, after
    // this test, so later configurations with the same store take one of the other two values.
    if (overrideInstallInterstitialTime && !engine::PlayerPrefs::HasKey(kFirstInstallKey))
        interstitialTimeLeft = installInterstitialOverrideTime;
    else if (overrideFirstInterstitialTime)
        interstitialTimeLeft = firstInterstitialOverrideTime;
    else
        interstitialTimeLeft = static_cast<float>(data.interstitial_timer);
    engine::PlayerPrefs::SetInt(kFirstInstallKey, 1);
    lastMediationUpdate = engine::Time::UnscaledTime();
    // Invoked for every configuration applied, not just the first, so listeners must expect it
    // more than once.
    OnAdsReady.Invoke();
    // Reaches the banners registered before there was a configuration, and gives the others the
    // new setting.
    for (const auto& b : banners)
        if (AdmobBanner* banner = b.Get()) banner->Initialize(data.admob.smart_banner);
}

void AdManager::ClearMediationInfo() {
    if (mediationInfoRoutine) StopCoroutine(mediationInfoRoutine);
    // A handle left set would make ShouldUpdateMediationInfo and GetMediationInfo believe a fetch
    // is still running.
    mediationInfoRoutine = {};
    // The time of the last update is kept, so the automatic triggers still wait out their
    // interval, while a direct GetMediationInfo does not.
    mediationData.reset();
    mediators.clear();
    interstitials.clear();
    rewardedAds.clear();
}

void AdManager::ReportFields(engine::Fields& f) const {
    // Readiness is worked out from this object's own fields, as AdsReady would answer for
    // whichever manager Instance names.
    f("adsEnabled", adsEnabled)("adsReady", adsEnabled && mediationData.has_value())(
        "configured", mediationData.has_value())("interstitialTimeLeft", interstitialTimeLeft)(
        "isShowingAd", isShowingAd)("interstitials", static_cast<int>(interstitials.size()))(
        "rewardedAds", static_cast<int>(rewardedAds.size()))("banners", static_cast<int>(banners.size()));
}

}  // namespace Orvane::AdManagement
