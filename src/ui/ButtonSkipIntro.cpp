#include "ui/ButtonSkipIntro.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/IntroScript.h"

namespace hamfall {

void ButtonSkipIntro::Awake() {
    BasicButton::Awake();
    ending = IntroScript::EndingStarted().Listen([this] { buttonEnabled = false; });
}

void ButtonSkipIntro::OnButtonPress() {
    if (IntroScript* intro = IntroScript::Find()) intro->ReportStatus();
    if (GameAudioManager* audio = GameAudioManager::GetInstance())
        audio->RemoveSource("INTROMUSIC", IntroScript::kMusicFade);
    if (GameManager* gm = GameManager::GetInstance()) {
        gm->LoadLevel("_menu");
    } else {
        // Without the manager there is no wipe, but the player must not be stuck in the intro.
        engine::Log::Warning("No GameManager: the menu is loaded without a wipe");
        engine::SceneManager::LoadScene("_menu");
    }
}

}  // namespace hamfall
