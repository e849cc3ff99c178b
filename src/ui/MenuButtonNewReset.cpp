/*
 * Disables itself, then passes the press on to the scene's MenuScript; if there is none, it only
 * logs a warning.
 */
#include "ui/MenuButtonNewReset.h"

#include "engine/Log.h"
#include "game/MenuScript.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

void MenuButtonNewReset::OnButtonPress() {
    if (CommandPatterns::NotInMenu()) return;
    buttonEnabled = false;
    if (MenuScript* menu = MenuScript::Find()) {
        menu->NewGameReset();
    } else {
        engine::Log::Warning("No MenuScript in the scene: NewGameReset is skipped");
    }
}

}  // namespace hamfall
