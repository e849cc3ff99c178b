#pragma once

#include "ui/MenuButtonBase.h"

namespace hamfall {

/// Back from the second menu level to the first.
class MenuButtonBack : public MenuButtonBase {
public:
    /// Shows "menulevel1" and hides "menulevel2" (a button without a parent does nothing); menu only.
    void OnButtonPress() override;
};

}  // namespace hamfall
