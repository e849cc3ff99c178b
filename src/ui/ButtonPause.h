#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// The in-game pause button: opens the pause panel.
class ButtonPause : public BasicButton {
public:
    /// Opens "PausePanel"; ignored while paused or while a panel is up.
    void OnButtonPress() override;
};

}  // namespace hamfall
