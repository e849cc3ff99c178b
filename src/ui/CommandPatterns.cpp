#include "ui/CommandPatterns.h"

#include "ads/AdManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/BackgroundManager.h"
#include "game/GameManager.h"
#include "ui/BasicButton.h"
#include "ui/PanelManager.h"

namespace hamfall {

// ---- Guards ---------------------------------------------------------------------------------------

bool CommandPatterns::QuestionUp() {
    const PanelManager* pm = PanelManager::GetInstance();
    return pm && pm->IsConfirmPanelActive();
}

bool CommandPatterns::Paused() { return BasicButton::CurrentGameState() == GameState::PAUSED; }

bool CommandPatterns::NotInMenu() { return BasicButton::CurrentGameState() != GameState::MENU; }

bool CommandPatterns::PanelUp() {
    const PanelManager* pm = PanelManager::GetInstance();
    return pm && pm->HasActivePanels();
}

// ---- One command at a time -----------------------------------------------------------------------

namespace {

// The button whose command is under way; empty once that button is gone.
engine::Handle<BasicButton>& Claimant() {
    static engine::Handle<BasicButton> claimant;
    return claimant;
}

}  // namespace

bool CommandPatterns::Claim(BasicButton& button) {
    engine::Handle<BasicButton>& claimant = Claimant();
    if (const BasicButton* other = claimant.Get(); other && other != &button) return false;
    claimant = engine::Handle<BasicButton>(&button);
    return true;
}

void CommandPatterns::Release(const BasicButton* button) {
    engine::Handle<BasicButton>& claimant = Claimant();
    if (claimant.Get() == button) claimant.Reset();
}

// ---- Panels ---------------------------------------------------------------------------------------

PanelManager* CommandPatterns::Panels(const char* command) {
    // `command` is read only during this call, so callers may pass the c_str() of a temporary
    // string.
    PanelManager* pm = PanelManager::GetInstance();
    if (!pm) engine::Log::Warning(std::string("No PanelManager: ") + command + " is skipped");
    return pm;
}

void CommandPatterns::ShowPanel(const std::string& panelID) {
    if (PanelManager* pm = Panels(("ShowPanel " + panelID).c_str())) pm->ShowPanel(panelID);
}

void CommandPatterns::RemovePanel() {
    if (PanelManager* pm = Panels("RemovePanel")) pm->RemovePanel();
}

// ---- The patterns -------------------------------------------------------------------------------

engine::Routine CommandPatterns::Ask(engine::Handle<BasicButton> button, Question question,
                                     std::shared_ptr<int> answer) {
    co_await engine::NextFrame();
    PanelManager* pm = Panels(("the question \"" + question.text + "\"").c_str());
    if (pm) {
        if (question.hideTopWindow) pm->HideTopWindow();
        // A question already up is not asked twice; this asker then takes its answer.
        pm->ShowConfirmPanel(kConfirmPanelId, question.text, question.xPos);
        while ((pm = PanelManager::GetInstance()) && pm->GetConfirmStatus() == -1) co_await engine::NextFrame();
    }
    *answer = pm ? pm->GetConfirmStatus() : 0;
    if (*answer == 1) co_return;
    if (BasicButton* b = button.Get()) {
        b->buttonEnabled = true;
        Release(b);
    }
    if (question.hideTopWindow && pm) pm->ShowTopWindow();
}

engine::Routine CommandPatterns::Interstitial(bool realTimeWait) {
    using Orvane::AdManagement::AdManager;
    AdManager* ads = AdManager::GetInstance();
    if (!ads || !ads->CanShowInterstitial()) co_return;
    ads->ShowInterstitial();
    if (realTimeWait) {
        co_await engine::WaitForSecondsRealtime(kAdOpenWait);
    } else {
        // Over a paused game the ad manager leaves the time scale at 0 when its ad closes (the
        // panel stays paused), so game time may never run: real time ends the wait as well.
        const float gameEnd = engine::Time::ScaledTime() + kAdOpenWait;
        const float realEnd = engine::Time::RealtimeSinceStartup() + kAdOpenWaitRealCap;
        co_await engine::WaitUntil([gameEnd, realEnd] {
            return engine::Time::ScaledTime() >= gameEnd || engine::Time::RealtimeSinceStartup() >= realEnd;
        });
    }
    while (AdManager::GetInstance() && AdManager::GetInstance()->IsShowingAd()) co_await engine::NextFrame();
}

engine::Routine CommandPatterns::ActionWithConfirm(engine::Handle<BasicButton> button, Question question,
                                                   std::function<void()> onYes, std::function<void()> command) {
    // Shared because Ask and this routine both hold it across their waits. It starts at -1, so a
    // question left without an answer does not count as a yes.
    auto answer = std::make_shared<int>(-1);
    co_await Ask(button, question, answer);
    if (*answer != 1) co_return;
    if (onYes) onYes();
    co_await Interstitial();
    if (command) command();
}

GameManager* CommandPatterns::BeginBackToMenu(bool removeAmbient) {
    // The next scene ends the panels; the stack only has to forget them.
    if (PanelManager* pm = PanelManager::GetInstance()) pm->Reset();
    GameManager* gm = GameManager::GetInstance();
    if (gm) gm->ClearFirstRun();
    if (removeAmbient) RemoveAmbient();
    if (!gm) engine::Log::Warning("No GameManager: the way back to the menu is skipped");
    return gm;
}

void CommandPatterns::RemoveAmbient() {
    engine::GameObject* holder = engine::GameObject::Find("BackgroundManager");
    BackgroundManager* background = holder ? holder->GetComponent<BackgroundManager>() : nullptr;
    // The instance stands in when no object has that name or the object found lacks the component.
    if (!background) background = BackgroundManager::GetInstance();
    if (background) background->RemoveAmbient();
}

void CommandPatterns::RestartDayCounted(GameManager& gm, bool delayedStart, bool countRestart) {
    // RestartDay keeps a count of its own; whether this restart counts is the command's to say.
    const int restarts = gm.GetDailyRestarts();
    gm.RestartDay(delayedStart);
    gm.SetDailyRestarts(restarts + (countRestart ? 1 : 0));
}

void CommandPatterns::RestartTheDay(bool restartDay, bool countRestart) {
    GameManager* gm = GameManager::GetInstance();
    if (!gm) {
        engine::Log::Warning("No GameManager: the restart of the day is skipped");
        return;
    }
    if (restartDay) {
        RestartDayCounted(*gm, true, countRestart);
    } else if (countRestart) {
        gm->CountRestart();
    }
    engine::Handle<GameManager> manager(gm);
    auto start = [manager] {
        if (GameManager* live = manager.Get()) live->StartTheDay();
    };
    PanelManager* pm = PanelManager::GetInstance();
    if (pm && pm->HasActivePanels()) {
        pm->RemovePanel(start, true);
    } else {
        // RemovePanel calls back only when it removed a panel; the day must start all the same.
        start();
    }
}

}  // namespace hamfall
