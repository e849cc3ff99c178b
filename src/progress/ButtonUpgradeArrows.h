#pragma once

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "ui/BasicSwitch.h"

#include <functional>
#include <string>

namespace engine {
class TextLabel;
}

namespace hamfall {

/// The one-time upgrade of an arrow kind in the shop, a switch that is on once the kind is
/// upgraded. A flip asks first; on yes it buys, and without enough coins it falls back to off.
class ButtonUpgradeArrows : public BasicSwitch {
public:
    /// The kind (`ArrowTypes`: normal 0 … heavy 4).
    int type = 0;
    int price = 0;
    engine::Handle<engine::TextLabel> priceLabel;
    /// The kind's icon, switched on to its upgraded look once upgraded.
    engine::Handle<BasicSwitch> weaponIcon;
    /// The shop's UpgradeArrow(kind, price); true when bought. Hides the base's callback, which
    /// takes the switch's state and has nothing to say about coins.
    std::function<bool(int, int)> callbackFn;
    /// The caption, which reads `upgradedCaption` once upgraded (none: left as it is).
    engine::Handle<engine::TextLabel> captionLabel;
    std::string upgradedCaption;

    void Awake() override;
    void Start() override;
    void ReportFields(engine::Fields& f) const override;

    /// After a flip: back to off, then the question unless one is up already.
    void OnButtonPress() override;

    /// On and disabled for good, without its price, its icon upgraded.
    void ShowUpgraded();

private:
    engine::Routine Ask();
};

}  // namespace hamfall
