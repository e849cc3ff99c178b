#include "ui/ButtonMenuWinner.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "ui/PanelManager.h"

namespace hamfall {

void ButtonMenuWinner::OnButtonPress() {
    buttonEnabled = false;
    if (GameAudioManager* audio = GameAudioManager::GetInstance())
        audio->RemoveSource("AMBIENT_CRICKETS", kAmbientFade);
    GameManager* gm = GameManager::GetInstance();
    if (gm) {
        gm->ClearFirstRun();
        gm->AdvanceDayCount();
        // Saved now: a later launch would otherwise load the final battle's day and offer to
        // play the won game on.
        gm->SavePrefs();
    }
    if (PanelManager* pm = PanelManager::GetInstance()) pm->Reset();
    if (gm) {
        gm->LoadLevel("_menu");
    } else {
        engine::Log::Warning("No GameManager: the menu is loaded without a wipe");
        engine::SceneManager::LoadScene("_menu");
    }
}

}  // namespace hamfall
