#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// Closes the top panel.
class ButtonDone : public BasicButton {
public:
    /// Removes the top panel.
    void OnButtonPress() override;
};

}  // namespace hamfall
