/*
 * Disables its own button first, then answers the question with 1 for yes.
 */
#include "ui/ConfirmYes.h"

#include "ui/CommandPatterns.h"
#include "ui/PanelManager.h"

namespace hamfall {

void ConfirmYes::OnButtonPress() {
    buttonEnabled = false;
    if (PanelManager* pm = CommandPatterns::Panels("ConfirmYes")) pm->HideConfirmPanel(1);
}

}  // namespace hamfall
