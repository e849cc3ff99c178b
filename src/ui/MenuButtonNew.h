#pragma once

#include "ui/MenuButtonBase.h"

namespace hamfall {

/// The second menu level's new game: slides in the third level (new or reset).
class MenuButtonNew : public MenuButtonBase {
public:
    /// Shows "menulevel3" and hides "menulevel2"; menu only.
    void OnButtonPress() override;
};

}  // namespace hamfall
