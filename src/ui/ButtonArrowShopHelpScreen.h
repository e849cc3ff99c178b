#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// Opens the arrow shop from a help page.
class ButtonArrowShopHelpScreen : public BasicButton {
public:
    /// Opens "ArrowShopPanel".
    void OnButtonPress() override;
};

}  // namespace hamfall
