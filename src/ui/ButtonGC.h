#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// The button of the game centre: only the click sound, as the service it opened is not on this platform.
class ButtonGC : public BasicButton {
public:
    /// Nothing.
    void OnButtonPress() override;
};

}  // namespace hamfall
