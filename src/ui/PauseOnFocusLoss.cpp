/*
 * Turns a lost focus or a move to the background into a request to pause, tried at once and, while
 * pending, again on each Update. Coming back drops a request still waiting but does not resume a
 * paused game.
 */
#include "ui/PauseOnFocusLoss.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "game/GameManager.h"
#include "ui/PanelManager.h"

namespace hamfall {

void PauseOnFocusLoss::OnApplicationFocus(bool focused) {
    if (focused) {
        pending = false;
    } else {
        Away("The game lost the focus: paused");
    }
}

void PauseOnFocusLoss::OnApplicationPause(bool paused) {
    if (paused) {
        Away("The game went to the background: paused");
    } else {
        pending = false;
    }
}

void PauseOnFocusLoss::Away(const char* why) {
    reason = why;
    pending = !PauseNow();
}

void PauseOnFocusLoss::Update() {
    if (pending && PauseNow()) pending = false;
}

// True means nothing is left to try, whether or not this call paused; false keeps the request
// pending, as in any state other than playing, paused or menu.
bool PauseOnFocusLoss::PauseNow() {
    GameManager* gm = GameManager::GetInstance();
    PanelManager* panels = PanelManager::GetInstance();
    if (!gm || !panels) return true;
    // Paused already (a panel, a question): it stays so until the player resumes.
    if (gm->GetState() == GameState::PAUSED || gm->GetState() == GameState::MENU) return true;
    if (gm->GetState() != GameState::PLAYING) return false;
    engine::Log::Info(reason);
    panels->ShowPanel("PausePanel");
    return true;
}

void PauseOnFocusLoss::ReportFields(engine::Fields& f) const { f("pending", pending); }

}  // namespace hamfall
