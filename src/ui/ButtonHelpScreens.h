#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// Opens the help pages.
class ButtonHelpScreens : public BasicButton {
public:
    /// Opens "MainMenuHelpPanel"; ignored while a question is up.
    void OnButtonPress() override;
};

}  // namespace hamfall
