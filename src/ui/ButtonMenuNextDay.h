#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// The day summary's way back to the main menu, after "Main Menu?": the day counts as done.
class ButtonMenuNextDay : public BasicButton {
public:
    /// Asks "Main Menu?"; on yes pays through `callbackFn`, then after any interstitial saves the finished day and
    /// loads the menu; ignored while a question is up.
    void OnButtonPress() override;
};

}  // namespace hamfall
