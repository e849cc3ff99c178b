#pragma once

#include "ui/MenuButtonBase.h"

namespace hamfall {

/// Back from the third menu level to the second.
class MenuButtonBackNewGame : public MenuButtonBase {
public:
    /// Shows "menulevel2" and hides "menulevel3" (a button without a parent does nothing); menu only.
    void OnButtonPress() override;
};

}  // namespace hamfall
