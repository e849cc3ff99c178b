/*
 * A press outside the menu does nothing; in the menu it disables the button first, then has
 * MenuScript begin the new game.
 */
#include "ui/MenuButtonNewStart.h"

#include "engine/Log.h"
#include "game/MenuScript.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

void MenuButtonNewStart::OnButtonPress() {
    if (CommandPatterns::NotInMenu()) return;
    buttonEnabled = false;
    if (MenuScript* menu = MenuScript::Find()) {
        menu->NewGame();
    } else {
        engine::Log::Warning("No MenuScript in the scene: NewGame is skipped");
    }
}

}  // namespace hamfall
