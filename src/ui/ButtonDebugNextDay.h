#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// A debug button that ends the day as won.
class ButtonDebugNextDay : public BasicButton {
public:
    /// The spawner's play state becomes NEXTDAY.
    void OnButtonPress() override;
};

}  // namespace hamfall
