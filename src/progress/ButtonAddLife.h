#pragma once

#include "progress/ShopOfferButton.h"

namespace hamfall {

/// Buys back one stolen treasure; enabled only while a treasure is gone.
class ButtonAddLife : public ShopOfferButton {
public:
    /// Whether a treasure can be bought back now.
    static bool Available();

protected:
    bool IsAvailable() const override { return Available(); }
    void Buy(ArrowShopPanel& shop) override;
};

}  // namespace hamfall
