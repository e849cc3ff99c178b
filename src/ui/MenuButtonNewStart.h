#pragma once

#include "ui/MenuButtonBase.h"

namespace hamfall {

/// The third menu level's new game, keeping what was bought and earned.
class MenuButtonNewStart : public MenuButtonBase {
public:
    /// Begins a new game (`NewGame`); menu only.
    void OnButtonPress() override;
};

}  // namespace hamfall
