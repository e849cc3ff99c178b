#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// The arrow shop's back button: loads a kind just bought if the gun ran dry, then closes the shop.
class ButtonArrowShopBack : public BasicButton {
public:
    /// How a disabled back button is drawn.
    static constexpr float kDisabledAlpha = 0.4f;

    /// Takes no presses and is drawn faded.
    void DisableButton();
    /// Takes presses again, drawn opaque.
    void EnableButton();

    /// Asks the shop to check the arrows (`CheckArrowAmounts`), then removes the top panel; ignored while a
    /// question is up.
    void OnButtonPress() override;

private:
    void SetAlpha(float alpha);
};

}  // namespace hamfall
