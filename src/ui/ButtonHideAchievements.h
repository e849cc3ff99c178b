#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// Closes the achievements panel.
class ButtonHideAchievements : public BasicButton {
public:
    /// Removes the top panel.
    void OnButtonPress() override;
};

}  // namespace hamfall
