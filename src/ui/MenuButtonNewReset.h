#pragma once

#include "ui/MenuButtonBase.h"

namespace hamfall {

/// The third menu level's new game with progress reset.
class MenuButtonNewReset : public MenuButtonBase {
public:
    /// Begins a new game with progress reset (`NewGameReset`); menu only.
    void OnButtonPress() override;
};

}  // namespace hamfall
