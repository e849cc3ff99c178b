#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// The pause panel's way back to the main menu, after "Main Menu?" beside the panel.
class ButtonMenu : public BasicButton {
public:
    /// Asks "Main Menu?"; on yes, after any interstitial, leaves the running day for the menu; ignored while a
    /// question is up.
    void OnButtonPress() override;
};

}  // namespace hamfall
