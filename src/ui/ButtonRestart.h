#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// The pause panel's restart of the day, after "Restart day?" beside the panel.
class ButtonRestart : public BasicButton {
public:
    /// Asks "Restart day?"; on yes clears the leftovers of the day and, after any interstitial, restarts the
    /// day (counted); a no leaves the day untouched. Ignored while a question is up.
    void OnButtonPress() override;
};

}  // namespace hamfall
