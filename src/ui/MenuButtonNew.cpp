/*
 * Moves the menu from its second level to its third, disabling itself before the slides start.
 */
#include "ui/MenuButtonNew.h"

#include "ui/CommandPatterns.h"

namespace hamfall {

void MenuButtonNew::OnButtonPress() {
    if (CommandPatterns::NotInMenu()) return;
    buttonEnabled = false;
    ShowChildren("menulevel3");
    HideChildren("menulevel2");
}

}  // namespace hamfall
