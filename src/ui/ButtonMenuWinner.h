#pragma once

#include "ui/BasicButton.h"

namespace hamfall {

/// The winner scene's way back to the main menu. The won final battle counts as a day
/// played, so the menu has no game left to continue, on this launch and on every later one.
class ButtonMenuWinner : public BasicButton {
public:
    /// Disables itself, fades "AMBIENT_CRICKETS" out, counts the day, saves, forgets the panel
    /// stack and loads "_menu".
    void OnButtonPress() override;

    static constexpr float kAmbientFade = 1;
};

}  // namespace hamfall
