/*
 * Swaps the third level's buttons for the second's if this one is enabled and has a parent, then
 * disables it.
 */
#include "ui/MenuButtonBackNewGame.h"

#include "engine/Transform.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

void MenuButtonBackNewGame::OnButtonPress() {
    if (CommandPatterns::NotInMenu()) return;
    if (buttonEnabled && GetTransform().Parent()) {
        ShowChildren("menulevel2");
        HideChildren("menulevel3");
    }
    buttonEnabled = false;
}

}  // namespace hamfall
