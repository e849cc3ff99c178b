#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// Opens the achievements panel.
class ButtonAchievements : public BasicButton {
public:
    /// Opens "AchievementsPanel"; ignored while the game is paused.
    void OnButtonPress() override;
};

}  // namespace hamfall
