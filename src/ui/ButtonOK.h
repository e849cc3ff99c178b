#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// The close button of the help pages, options and credits: one click runs the action its
/// panel gave it (`SetCallback`), after which it takes no more clicks.
class ButtonOK : public BasicButton {
public:
    /// Turns the button off and runs the panel's action, if any.
    void OnButtonPress() override;
};

}  // namespace hamfall
