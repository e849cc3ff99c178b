#pragma once

#include "ui/PanelsBase.h"

namespace hamfall {

/// The pause menu: slides in from the left at full size.
class PausePanel : public PanelsBase {
public:
    void Awake() override;
};

}  // namespace hamfall
