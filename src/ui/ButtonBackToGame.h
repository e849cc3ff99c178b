#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// The pause panel's resume button.
class ButtonBackToGame : public BasicButton {
public:
    /// Removes the top panel, which resumes the game when it was the last; ignored while a question is up.
    void OnButtonPress() override;
};

}  // namespace hamfall
