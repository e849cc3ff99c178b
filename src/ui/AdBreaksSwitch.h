#pragma once

#include "ui/BasicSwitch.h"

namespace hamfall {

/// The options' switch for the ads between screens: on while the ad manager may show them. A
/// press turns them on or off at once and keeps the choice for the next launch; the free-coins
/// video is not the switch's.
class AdBreaksSwitch : public BasicSwitch {
public:
    void Start() override;
    void OnButtonPress() override;
    /// The player's choice as kept in the store (on unless turned off).
    static bool Wanted();
};

}  // namespace hamfall
