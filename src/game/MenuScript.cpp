/*
 * Starts the menu's music and wipe, and turns each way into a day into a state change, a
 * preparation of the game data and a load of "_ingame". All three ways go through BeginLeaving
 * first and do nothing without a game manager. The data is prepared before the load is asked for.
 */
#include "game/MenuScript.h"

#include "engine/GameObject.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"

namespace hamfall {

namespace {

// Leaving the menu: no button takes a second press, and the music fades under the wipe.
GameManager* BeginLeaving() {
    GameManager* gm = GameManager::GetInstance();
    if (!gm) return nullptr;
    gm->SetState(GameState::TRANSITION);
    if (GameAudioManager* audio = GameAudioManager::GetInstance())
        audio->RemoveSource("MENUMUSIC", MenuScript::kMusicFade);
    return gm;
}

}  // namespace

MenuScript* MenuScript::Find() {
    engine::GameObject* o = engine::GameObject::Find("MenuScript");
    return o ? o->GetComponent<MenuScript>() : nullptr;
}

void MenuScript::Start() {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("MENUMUSIC", true);
    GameManager* gm = GameManager::GetInstance();
    if (!gm) return;
    gm->ResetRewardedAmmunition();
    // MENU is set in the callback, not here, and the manager is looked up again when that runs.
    gm->HideBlackMask([] {
        if (GameManager* live = GameManager::GetInstance()) live->SetState(GameState::MENU);
    });
}

void MenuScript::ContinueGame() {
    GameManager* gm = BeginLeaving();
    if (!gm) return;
    gm->InitAll();
    gm->LoadLevel("_ingame");
}

void MenuScript::NewGame() {
    GameManager* gm = BeginLeaving();
    if (!gm) return;
    gm->NewGame();
    gm->LoadLevel("_ingame");
}

void MenuScript::NewGameReset() {
    GameManager* gm = BeginLeaving();
    if (!gm) return;
    gm->NewGameReset();
    gm->LoadLevel("_ingame");
}

}  // namespace hamfall
