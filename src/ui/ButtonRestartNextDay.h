#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// The day summary's restart of the day just won, after "Restart day?".
class ButtonRestartNextDay : public BasicButton {
public:
    /// Asks "Restart day?" over the slid-out summary; on yes, after any interstitial, plays the day again (not
    /// counted as a restart); ignored while a question is up.
    void OnButtonPress() override;
};

}  // namespace hamfall
