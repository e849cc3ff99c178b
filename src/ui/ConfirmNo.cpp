/*
 * Disables its own button first, then answers the question with 0 for no.
 */
#include "ui/ConfirmNo.h"

#include "ui/CommandPatterns.h"
#include "ui/PanelManager.h"

namespace hamfall {

void ConfirmNo::OnButtonPress() {
    buttonEnabled = false;
    if (PanelManager* pm = CommandPatterns::Panels("ConfirmNo")) pm->HideConfirmPanel(0);
}

}  // namespace hamfall
