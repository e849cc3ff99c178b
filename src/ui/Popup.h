#pragma once

#include "ui/PanelsBase.h"

namespace hamfall {

/// A pop-up of the reward-platform panels: rises from below while growing; closing it goes back
/// to "StamoraPanel" without resuming the game.
class Popup : public PanelsBase {
public:
    void Awake() override;
    /// Hides the pop-up; once hidden, takes it off the stack (the game stays paused) and shows
    /// "StamoraPanel".
    void Close();
};

}  // namespace hamfall
