#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// A debug button that jumps to the last ordinary day and ends it as won.
class ButtonDebugEndgame : public BasicButton {
public:
    /// The day the jump lands on (0-based): the next one is the final battle.
    static constexpr int kLastOrdinaryDay = 39;

    /// `dayCount` becomes 39 and the spawner's play state NEXTDAY.
    void OnButtonPress() override;
};

}  // namespace hamfall
