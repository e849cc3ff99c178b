#pragma once

#include "ui/BasicSwitch.h"

namespace hamfall {

/// The options' blood switch: starts from the game's `violence` value and reports 1 (on) or
/// 0 (off) to its owner after every flip.
class ViolenceSwitch : public BasicSwitch {
public:
    void Start() override;
    /// Calls the owner's handler with the new state.
    void OnButtonPress() override;
};

}  // namespace hamfall
