/*
 * Turns a press in the menu into either the second menu level or an immediate start.
 */
#include "ui/ButtonPlay.h"

#include "engine/Log.h"
#include "game/GameManager.h"
#include "game/MenuScript.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

void ButtonPlay::OnButtonPress() {
    if (CommandPatterns::NotInMenu()) return;
    buttonEnabled = false;
    HideButton();
    const GameManager* gm = GameManager::GetInstance();
    // Either count is enough: day 0 with 2 stolen treasures shows the second level; no manager
    // means continue.
    if (gm && (gm->GetDayCount() != 0 || gm->GetStolenTreasures() != 0)) {
        ShowChildren("menulevel2");
    } else if (MenuScript* menu = MenuScript::Find()) {
        menu->ContinueGame();
    } else {
        engine::Log::Warning("No MenuScript in the scene: Play is skipped");
    }
}

}  // namespace hamfall
