#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// The pause panel's restart of the day, after "Restart day?" beside the panel.
class ButtonRestart : public BasicButton {
public:
    /// Clears the leftovers of the day, asks "Restart day?"; on yes, after any interstitial, restarts the day
    /// (counted); ignored while a question is up.
    void OnButtonPress() override;
};

}  // namespace hamfall
