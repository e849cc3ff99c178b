#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// Opens the arrow shop from the pause panel.
class ButtonArrowShopPause : public BasicButton {
public:
    /// Opens "ArrowShopPanel"; ignored while a question is up.
    void OnButtonPress() override;
};

}  // namespace hamfall
