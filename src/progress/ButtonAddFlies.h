#pragma once

#include "progress/ShopOfferButton.h"

namespace hamfall {

/// Buys ten flies for the dragon; enabled only on the days the dragon flies (the fourth to the fortieth).
class ButtonAddFlies : public ShopOfferButton {
public:
    /// Whether flies can be bought now.
    static bool Available();

protected:
    bool IsAvailable() const override { return Available(); }
    void Buy(ArrowShopPanel& shop) override;
};

}  // namespace hamfall
