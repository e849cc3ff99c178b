/*
 * Leads the game from one day to the next, from swapping the scenery to the moment play begins.
 * SetBackground pauses play, replaces world and ambience if the day calls for another world,
 * resets the day and the dragon, and hands over to ShowHelpScreen through the game manager's mask
 * callback. That starts the DisplayHelp coroutine, which stops game time, goes through help,
 * practice offers and the shop as the day requires, and leads to StartGame. World number, ambience
 * id and coroutine handle are kept between days, so a change begins by settling what the last day
 * left.
 */
#include "game/BackgroundManager.h"

#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Installed.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "game/BackgroundBase.h"
#include "game/DayNumbers.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/IAlerts.h"
#include "game/IDragonPresence.h"
#include "game/IPanelStack.h"
#include "game/IRewardLink.h"
#include "game/Spawn.h"
#include "game/WorldTemplates.h"

#include <algorithm>

namespace hamfall {

engine::Handle<BackgroundManager> BackgroundManager::Instance;

namespace {

// The spawner's play state; nothing without a day under way.
void SetPlayState(PlayState state) {
    if (Spawn* spawner = Spawn::GetInstance()) spawner->currentPlayState = state;
}

constexpr int kWorlds = 10;
constexpr int kFirstDragonDay = 3;
constexpr int kFirstDragonFlies = 8;
constexpr int kDragonPracticeFlies = 42;
constexpr float kDragonMeterZ = -160;
constexpr float kDragonMeterHiddenZ = 600;
constexpr float kAfterShopDelay = 0.5f;
constexpr int kNoConfirmAnswer = -1;
const engine::Vector3 kGunHandOffset{100, 0, -50};

// Ambience per world number − 1.
constexpr const char* kAmbience[kWorlds] = {"AMBIENT_TOWN",    "AMBIENT_TOWN",   "AMBIENT_FOREST",  "AMBIENT_FOREST",
                                            "AMBIENT_DESERT1", "AMBIENT_FOREST", "AMBIENT_DESERT2", "AMBIENT_FOREST",
                                            "AMBIENT_DESERT1", "AMBIENT_DESERT2"};

// The day records are the spawner's; without one the worlds follow the days by default.
int WorldForDay(int day) {
    const Spawn* spawn = Spawn::GetInstance();
    return spawn ? spawn->GetBgNumberForDay(day) : BackgroundManager::DefaultWorldForDay(day);
}

IPanelStack& Panels() { return engine::Installed<IPanelStack>::Get(); }

// An offer waits for its answer; without a panel stack there is none to wait for.
bool Answered() { return !Panels().Available() || Panels().ConfirmStatus() != kNoConfirmAnswer; }
bool Accepted() { return Panels().Available() && Panels().ConfirmStatus() == 1; }

}  // namespace

engine::Event<>& BackgroundManager::NewDay() {
    // Built on the first call, so listeners in other translation units can subscribe without
    // depending on static initialisation order.
    static engine::Event<> e;
    return e;
}

engine::Event<int>& BackgroundManager::DayStarted() {
    static engine::Event<int> e;
    return e;
}

engine::Event<float>& BackgroundManager::GunPracticeStarted() {
    static engine::Event<float> e;
    return e;
}

// Four days share a world: days 0 to 3 give 0 + 1 = 1, days 4 to 7 give 2, and a quotient of 10
// wraps to world 1. The clamp makes negative days count as day 0 and holds later days at
// kLastOrdinaryDay.
int BackgroundManager::DefaultWorldForDay(int day) { return std::clamp(day, 0, kLastOrdinaryDay) / 4 % kWorlds + 1; }

std::string BackgroundManager::AmbientForWorld(int number) {
    if (number < 1 || number > kWorlds) return {};
    return kAmbience[number - 1];
}

void BackgroundManager::Awake() {
    Instance = this;
    currentWorld.Reset();
    currentBgIndex = -1;
    currentAmbientId.clear();
    for (int n = 1; n <= kWorlds; ++n) ambientIds[static_cast<std::size_t>(n - 1)] = AmbientForWorld(n);
    myHelpPanels.clear();
    // Keyed by the day as text, which is how DisplayHelp looks it up; of two entries with the same
    // id the later wins.
    for (const HelpPanels& panels : helpPanelsDaily) myHelpPanels[panels.id] = panels;
}

void BackgroundManager::Start() { SetBackground(); }

void BackgroundManager::OnDestroy() {
    // A newer manager may have taken Instance in its Awake already, and that one must stay.
    if (Instance.Get() == this) Instance.Reset();
}

void BackgroundManager::SetBackground() {
    GameManager* manager = GameManager::GetInstance();
    const int dayCount = manager ? manager->GetDayCount() : 0;

    // An opening still waiting on its panels belongs to the day being left.
    StopCoroutine(opening);
    opening = {};
    // Listeners are told while the old world still stands and before the spawner's day is reset.
    NewDay().Invoke();
    if (engine::GameObject* done = engine::GameObject::Find("PracticeDoneButton(Clone)")) engine::Destroy(done);
    if (engine::GameObject* ready = readyButton.Get()) engine::Destroy(ready);
    readyButton.Reset();

    const int world = WorldForDay(std::min(dayCount, kLastOrdinaryDay));
    if (manager) manager->SetState(GameState::PAUSED);
    SetPlayState(PlayState::PAUSED);

    // Days may share a world, and then scenery and ambience are left running: by default day 5
    // keeps what day 4 set up. The −1 from Awake forces the first load.
    if (world != currentBgIndex) {
        if (engine::GameObject* old = currentWorld.Get()) engine::Destroy(old);
        currentWorld.Reset();
        // Stored before the load, so a missing template is warned about once and not tried again
        // until the world number changes.
        currentBgIndex = world;
        const engine::Template* worldTemplate = engine::Resources::Load(WorldTemplatePath(world));
        if (!worldTemplate) {
            engine::Log::Warning(engine::Format("BackgroundManager: no template {0}", WorldTemplatePath(world)));
        } else {
            engine::GameObject* anchor = engine::GameObject::Find("Anchor_MC");
            currentWorld = engine::Instantiate(worldTemplate, anchor ? &anchor->GetTransform() : nullptr);
            // The world templates are laid out in the reference frame (origin bottom left), so
            // their root goes to the frame's origin, kWorldZ behind the anchor.
            if (engine::GameObject* live = currentWorld.Get()) {
                const float anchorZ = anchor ? anchor->GetTransform().Position().z : 0;
                live->GetTransform().SetPosition({0, 0, anchorZ + kWorldZ});
            }
        }
        // Must come before currentAmbientId is overwritten, since it fades out the sound named
        // there.
        RemoveAmbient();
        currentAmbientId = world >= 1 && world <= kWorlds ? ambientIds[static_cast<std::size_t>(world - 1)] : "";
        if (!currentAmbientId.empty())
            if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound(currentAmbientId, true);
    }

    if (Spawn* spawn = Spawn::GetInstance()) spawn->ResetDay();
    // A world kept from the day before may still carry its dusk tint, which has to go.
    if (engine::GameObject* live = currentWorld.Get())
        if (auto* sky = live->GetComponent<BackgroundBase>()) sky->ResetColors();
    SetUpDragon(dayCount);

    // The callback may run after this manager is gone, so it carries a handle. With no game
    // manager it is called directly, and DisplayHelp then ends at once.
    engine::Handle<BackgroundManager> self = this;
    const auto open = [self] {
        if (BackgroundManager* live = self.Get()) live->ShowHelpScreen();
    };
    if (manager)
        manager->HideBlackMask(open);
    else
        open();
}

void BackgroundManager::SetUpDragon(int day) {
    if (!dragonObject) dragonObject = engine::GameObject::Find("Cheerleader");
    engine::GameObject* dragon = dragonObject.Get();
    engine::GameObject* meter = engine::GameObject::Find("FlyOMeter");
    if (!dragon || !meter) return;
    // The final day itself is excluded. The meter is not destroyed when hidden, only pushed from z
    // −160 to z 600, so Find can still get it on a later day.
    const bool shown = day >= kFirstDragonDay && day < kFinalDay;
    engine::Installed<IDragonPresence>::Get().ShowDragon(*dragon, shown);
    engine::Vector3 p = meter->GetTransform().LocalPosition();
    p.z = shown ? kDragonMeterZ : kDragonMeterHiddenZ;
    meter->GetTransform().SetLocalPosition(p);
    GameManager* manager = GameManager::GetInstance();
    if (shown && manager && manager->GetHelpPanelStatus("fluffy_food") == 0) {
        // The status acts as a one-time flag: the first day with the dragon moves it from 0 to 1
        // and sends 8 flies, later days find 1 and send none.
        manager->SetHelpPanelStatus("fluffy_food", 1);
        GameManager::DragonFliesSet().Invoke(kFirstDragonFlies);
    }
}

void BackgroundManager::ShowHelpScreen() {
    // Leaves at most one opening alive, as two would both change the time scale and start the day.
    StopCoroutine(opening);
    opening = StartCoroutine(DisplayHelp());
}

bool BackgroundManager::PanelActive() { return Panels().IsPanelActive(); }

engine::Routine BackgroundManager::DisplayHelp() {
    GameManager* manager = GameManager::GetInstance();
    if (!manager) co_return;
    const engine::Handle<GameManager> gm = manager;
    const int day = manager->GetDayCount();
    bool practice = false;
    // Game time is frozen until the panels are answered, so the waits up to SetTimeScale(1) go by
    // frames or a predicate; a wait on game seconds would not end there.
    engine::Time::SetTimeScale(0);

    // Each wait below may outlive the manager (a test world torn down); `gm` is checked after.
    if (auto it = myHelpPanels.find(std::to_string(day)); it != myHelpPanels.end() && Panels().Available()) {
        // A copy in the coroutine's frame, so the loop does not depend on the map staying
        // unchanged across its waits.
        const std::vector<std::string> names = it->second.dailyHelp;
        for (const std::string& name : names) {
            if (!gm || gm->GetHelpPanelStatus(name) != 0) continue;
            gm->SetState(GameState::PAUSED);
            Panels().ShowPanel(name);
            // Recorded when shown, not when closed, so an opening stopped midway does not show the
            // panel again.
            gm->SetHelpPanelStatus(name, 1);
            while (PanelActive()) co_await engine::NextFrame();
        }
    }
    if (!gm) co_return;

    // An offer needs a confirm panel to answer it; without one it waits for a later day start.
    const bool canAsk = Panels().Available();
    // Offered on day 0 only. A refusal is stored as 1 and ends the offers; accepting leaves the
    // status at 0 here.
    if (day == 0 && canAsk && gm->GetHelpPanelStatus("gun_practice") == 0) {
        Panels().ShowConfirmPanel("ConfirmPanelGun");
        co_await engine::WaitUntil(Answered);
        if (!gm) co_return;
        if (Accepted()) {
            practice = true;
            if (Spawn* spawn = Spawn::GetInstance()) spawn->InitPractice();
            Panels().InitHand("GunHandle", "BR", kGunHandOffset, 0);
            GunPracticeStarted().Invoke(engine::Time::RealtimeSinceStartup());
            SetPlayState(PlayState::PRACTICE_GUN);
        } else {
            gm->SetHelpPanelStatus("gun_practice", 1);
        }
    }
    if (day == kFirstDragonDay && canAsk && gm->GetHelpPanelStatus("fluffy_practice") == 0) {
        gm->SetState(GameState::PAUSED);
        Panels().ShowConfirmPanel("ConfirmPanelFluffy");
        co_await engine::WaitUntil(Answered);
        if (!gm) co_return;
        if (Accepted()) {
            practice = true;
            if (Spawn* spawn = Spawn::GetInstance()) spawn->InitPractice();
            SetPlayState(PlayState::PRACTICE_FLUFFY);
            GameManager::DragonFliesSet().Invoke(kDragonPracticeFlies);
        } else {
            gm->SetHelpPanelStatus("fluffy_practice", 1);
        }
    }

    engine::Time::SetTimeScale(1);
    // Practice goes straight into play, passing over the shop and the platform offer below.
    if (practice) {
        StartGame(true);
        co_return;
    }
    if (day > 0) {
        // Playing, so that the shop's panel pauses the game and dims it.
        gm->SetState(GameState::PLAYING);
        if (Panels().Available()) {
            Panels().ShowPanel("ArrowShopPanel");
            while (PanelActive()) co_await engine::NextFrame();
        }
        if (!gm) co_return;
        gm->SetHelpPanelStatus("ArrowShopOnDay2", 1);
        while (gm && gm->IsMaskOnScreen()) co_await engine::NextFrame();
        co_await engine::WaitForSeconds(kAfterShopDelay);
    } else {
        co_await engine::NextFrame();
        if (!gm) co_return;
        gm->SetState(GameState::PLAYING);
        // Offered only where the platform link is part of the game.
        const IRewardLink& link = engine::Installed<IRewardLink>::Get();
        if (link.Available() && !link.IsPlatformAuthorized() && Panels().Available()) {
            Panels().ShowPanel("StamoraPanel");
            while (PanelActive()) co_await engine::NextFrame();
            while (gm && gm->IsMaskOnScreen()) co_await engine::NextFrame();
        }
        co_await engine::NextFrame();
        engine::Time::SetTimeScale(1);
    }
    // The waits above can end because the manager is gone, so it is tested once more.
    if (gm) StartGame(false);
}

// A practice run only sets the game state and shows the day; DayStarted, the sky, the sound and
// the spawner's PLAYING state belong to a real day. Days are counted from 0 but announced from 1,
// so a day count of 0 is sent as 1.
void BackgroundManager::StartGame(bool practice) {
    GameManager* manager = GameManager::GetInstance();
    if (!manager) return;
    if (!practice) {
        DayStarted().Invoke(manager->GetDayCount() + 1);
        manager->UpdateTreasureDisplay(false);
        manager->SetState(GameState::PLAYING);
        SetPlayState(PlayState::PLAYING);
        if (manager->GetDayCount() >= kFinalDay)
            if (Spawn* spawn = Spawn::GetInstance()) spawn->BringTheKing();
        if (engine::GameObject* live = currentWorld.Get())
            if (auto* sky = live->GetComponent<BackgroundBase>()) sky->StartTweening();
        if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("DAY_BEGIN", false);
    } else {
        manager->SetState(GameState::PLAYING);
    }
    engine::Installed<IAlerts>::Get().DisplayDay(manager->GetDayCount() + 1);
}

void BackgroundManager::RemoveAmbient() {
    if (currentAmbientId.empty()) return;
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->RemoveSource(currentAmbientId, kAmbientFade);
}

void BackgroundManager::ReportFields(engine::Fields& f) const {
    std::vector<std::string> helpDays;
    // Only the ids are reported, not the panels' own contents.
    for (const HelpPanels& p : helpPanelsDaily) helpDays.push_back(p.id);
    f("helpPanelsDaily", helpDays)("currentWorld", currentWorld)("currentBgIndex", currentBgIndex);
    f("currentAmbientId", currentAmbientId)("readyButton", readyButton);
}

}  // namespace hamfall
