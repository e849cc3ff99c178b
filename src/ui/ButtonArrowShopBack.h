#pragma once

#include "engine/Event.h"
#include "ui/BasicButton.h"

namespace hamfall {

/// The arrow shop's back button: loads a kind just bought if the gun ran dry, then closes the shop.
class ButtonArrowShopBack : public BasicButton {
public:
    /// How a disabled back button is drawn.
    static constexpr float kDisabledAlpha = 0.4f;

    /// A back button on this object was pressed, before its panel goes: the shop it stands in
    /// checks the arrows (`CheckArrowAmounts`).
    static engine::Event<const engine::GameObject&>& Pressed();

    /// Takes no presses and is drawn faded.
    void DisableButton();
    /// Takes presses again, drawn opaque.
    void EnableButton();

    /// Tells the shop (Pressed), then removes the top panel; ignored while a question is up.
    void OnButtonPress() override;

private:
    void SetAlpha(float alpha);
};

}  // namespace hamfall
