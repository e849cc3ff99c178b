#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// The in-game shop button: opens the arrow shop, taking away the pointing hand placed on it.
class ButtonArrowShop : public BasicButton {
public:
    /// Destroys the pointing hand placed on the button (its first child with a PointingHand), then opens
    /// "ArrowShopPanel"; ignored while paused.
    void OnButtonPress() override;
};

}  // namespace hamfall
