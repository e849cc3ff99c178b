#include "ui/ButtonViewMovie.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

void ButtonViewMovie::OnButtonPress() {
    // Leaving with a panel up would hand the intro a panel stack whose panels are gone.
    if (CommandPatterns::PanelUp()) return;
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->RemoveSource("MENUMUSIC", kMusicFade);
    if (GameManager* gm = GameManager::GetInstance()) {
        gm->LoadLevel("_cartoon");
    } else {
        engine::Log::Warning("No GameManager: the intro is loaded without a wipe");
        engine::SceneManager::LoadScene("_cartoon");
    }
}

}  // namespace hamfall
