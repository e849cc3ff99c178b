#pragma once

#include "ui/MenuButtonBase.h"

namespace hamfall {

/// The main menu's play button: a first game starts at once, else the second menu level (continue or new) slides
/// in.
class ButtonPlay : public MenuButtonBase {
public:
    /// Hides itself; shows "menulevel2" when a game was begun, else continues at once; menu only.
    void OnButtonPress() override;
};

}  // namespace hamfall
