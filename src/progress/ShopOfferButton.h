#pragma once

#include "engine/Handle.h"
#include "ui/BasicButton.h"

#include <string>

namespace engine {
class TextLabel;
}

namespace hamfall {

class ArrowShopPanel;

/// A one-tap offer of the shop with its price: enabled with its normal sprite while it can be
/// bought, else disabled with `imageDisabled`; a press buys it through the open shop and checks
/// again.
class ShopOfferButton : public BasicButton {
public:
    /// The sprite shown while the offer is disabled.
    std::string imageDisabled;
    int price = 0;
    /// The price label.
    engine::Handle<engine::TextLabel> theLabel;
    int disabledId = -1;

    void Awake() override;
    void Start() override;
    void ReportFields(engine::Fields& f) const override;
    void OnButtonPress() override;
    /// Enabled with its normal sprite when available, else disabled with `imageDisabled`.
    void CheckEnabled();

protected:
    /// Whether the offer can be bought now.
    virtual bool IsAvailable() const = 0;
    /// The purchase through `shop`.
    virtual void Buy(ArrowShopPanel& shop) = 0;
};

}  // namespace hamfall
