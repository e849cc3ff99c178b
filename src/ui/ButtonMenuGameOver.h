#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// The game-over panel's way back to the main menu, after "Main Menu?" over the slid-out panel.
class ButtonMenuGameOver : public BasicButton {
public:
    /// Asks "Main Menu?"; on yes, after any interstitial, saves arrows and progress and loads the menu.
    void OnButtonPress() override;
};

}  // namespace hamfall
