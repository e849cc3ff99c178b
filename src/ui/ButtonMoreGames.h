#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// The button of the more-games page: only the click sound, as the service it opened is not on this platform.
class ButtonMoreGames : public BasicButton {
public:
    /// Nothing.
    void OnButtonPress() override;
};

}  // namespace hamfall
