/*
 * Turns a press of the back key into a click on the button that fits the current screen, found by
 * object name. Back takes the first case that applies: an open question, then the top panel, then
 * the day's pause button, then the deepest menu level shown. Quitting runs as a coroutine that
 * polls the panel manager for the answer from frame to frame.
 */
#include "ui/BackKey.h"

#include "ads/MobileAdsSdk.h"
#include "engine/Application.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "ui/BasicButton.h"
#include "ui/MenuButtonBase.h"
#include "ui/PanelManager.h"

namespace hamfall {

namespace {

// Whether any button of a menu level is shown and takes clicks.
bool LevelShown(const char* tag) {
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tag))
        if (const MenuButtonBase* b = o->GetComponent<MenuButtonBase>())
            if (o->ActiveInHierarchy() && b->buttonEnabled) return true;
    return false;
}

// The button that closes a panel: most panels close with their OK button.
const char* CloseButton(const std::string& panelId) {
    struct Closer {
        const char* panelId;
        const char* button;
    };
    static constexpr Closer kClosers[] = {
        {"PausePanel", "ButtonBackToGame"},
        {"ArrowShopPanel", "ButtonBack"},
        {"AchievementsPanel", "ButtonHideAchievements"},
    };
    for (const Closer& c : kClosers)
        if (panelId == c.panelId) return c.button;
    // An empty id, which Back passes when there is no topmost window, matches no row and ends here
    // too.
    return "ButtonOK";
}

}  // namespace

bool BackKey::Pressed() {
    // The back key belongs to a house ad while one covers the screen.
    if (Orvane::AdManagement::MobileAdsSdk::IsShowingFullScreenAd()) return false;
    return engine::Input::GetKeyDown("escape") || engine::Input::GetKeyDown("ac back");
}

bool BackKey::PressButton(const std::string& name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    BasicButton* button = o ? o->GetComponent<BasicButton>() : nullptr;
    // A disabled button still runs its `refusedFn` inside Press, and the result is false.
    return button && button->Press();
}

void BackKey::Update() {
    if (Pressed()) Back();
}

void BackKey::Back() {
    PanelManager* panels = PanelManager::GetInstance();
    if (panels && panels->IsConfirmPanelActive()) {
        panels->HideConfirmPanel(0);
        return;
    }
    if (panels && panels->HasActivePanels()) {
        const PanelManager::StackItem* top = panels->GetTopmostWindow();
        PressButton(CloseButton(top ? top->panelId : std::string()));
        return;
    }
    // Reached only with no question and no panel up, so in a day the key can only mean pause.
    if (where == Where::DAY) {
        PressButton("ButtonPause");
        return;
    }
    if (LevelShown("menulevel3")) {
        PressButton("MenuButtonBackNewGame");
    } else if (LevelShown("menulevel2")) {
        PressButton("MenuButtonBack");
    } else if (LevelShown("menulevel1") && !asking) {
        // `asking` stays set until the waiting coroutine resumes, so another press before then
        // cannot start a second one.
        StartCoroutine(AskToQuit());
    }
}

engine::Routine BackKey::AskToQuit() {
    PanelManager* panels = PanelManager::GetInstance();
    if (!panels) {
        engine::Application::Quit();
        co_return;
    }
    asking = true;
    panels->ShowConfirmPanel("ConfirmPanel", kQuitQuestion, 0);
    // A status of -1 means no answer yet. The manager is fetched anew on each pass because it may
    // go away during the wait, which ends the loop as well.
    while (PanelManager::GetInstance() && PanelManager::GetInstance()->GetConfirmStatus() == -1)
        co_await engine::NextFrame();
    asking = false;
    PanelManager* live = PanelManager::GetInstance();
    // Only 1 quits; any other answer, or a manager that is gone, leaves the player in the menu.
    if (live && live->GetConfirmStatus() == 1) {
        engine::Log::Info("Quitting from the main menu");
        engine::Application::Quit();
    }
}

void BackKey::ReportFields(engine::Fields& f) const {
    f("where", where == Where::DAY ? "day" : "menu")("asking", asking);
}

}  // namespace hamfall
