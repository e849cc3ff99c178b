/*
 * Leaves the finished day for the next one, by way of an interstitial when one can be shown. Both
 * paths end in Next, which runs the stored callback, clears the daily restarts and starts the new
 * day once the top panel is removed.
 */
#include "ui/ButtonNext.h"

#include "ads/AdManager.h"
#include "engine/Log.h"
#include "game/GameManager.h"
#include "ui/CommandPatterns.h"
#include "ui/PanelManager.h"

namespace hamfall {

void ButtonNext::OnButtonPress() {
    if (CommandPatterns::QuestionUp() || !CommandPatterns::Claim(*this)) return;
    buttonEnabled = false;
    using Orvane::AdManagement::AdManager;
    if (AdManager::AdsReady() && AdManager::GetInstance()->CanShowInterstitial()) {
        engine::Log::Info("Finish panel interstitial");
        StartCoroutine(NextRoutine());
    } else {
        engine::Log::Info("Finish panel next");
        Next();
    }
}

engine::Routine ButtonNext::NextRoutine() {
    co_await CommandPatterns::Interstitial(true);
    co_await engine::NextFrame();
    Next();
}

void ButtonNext::Next() {
    // Runs before the manager is looked up, so the callback is called even when the next day is
    // skipped.
    if (callbackFn) callbackFn();
    GameManager* gm = GameManager::GetInstance();
    if (!gm) {
        engine::Log::Warning("No GameManager: the next day is skipped");
        return;
    }
    gm->SetDailyRestarts(0);
    // The removal may call back later, so the manager is held by a handle and checked again then.
    engine::Handle<GameManager> manager(gm);
    auto panelRemoved = [manager] {
        if (GameManager* live = manager.Get()) live->NextDay();
    };
    PanelManager* pm = PanelManager::GetInstance();
    if (pm && pm->HasActivePanels()) {
        pm->RemovePanel(panelRemoved, true);
    } else {
        // RemovePanel calls back only when it removed a panel; the next day comes all the same.
        panelRemoved();
    }
}

}  // namespace hamfall
