#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// The dragon's fire button: only the click sound, as the dragon fires when it is touched itself.
class FireWithFluffy : public BasicButton {
public:
    /// Nothing.
    void OnButtonPress() override;
};

}  // namespace hamfall
