/*
 * Swaps two tagged button groups if this button is enabled and has a parent; a press in the menu
 * always leaves it disabled.
 */
#include "ui/MenuButtonBack.h"

#include "engine/Transform.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

void MenuButtonBack::OnButtonPress() {
    if (CommandPatterns::NotInMenu()) return;
    if (buttonEnabled && GetTransform().Parent()) {
        ShowChildren("menulevel1");
        HideChildren("menulevel2");
    }
    buttonEnabled = false;
}

}  // namespace hamfall
