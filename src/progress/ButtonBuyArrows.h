#pragma once

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "ui/BasicButton.h"

#include <functional>

namespace engine {
class TextLabel;
}

namespace hamfall {

/// A pack of arrows in the shop: `amount` arrows of kind `type` for `price` coins. The first pack
/// of a special kind first shows what the kind does, once.
class ButtonBuyArrows : public BasicButton {
public:
    int amount = 0;
    /// The kind (`ArrowTypes`: normal 0 … heavy 4).
    int type = 0;
    int price = 0;
    engine::Handle<engine::TextLabel> amountLabel;
    engine::Handle<engine::TextLabel> priceLabel;
    /// The shop's BuySomeArrows(amount, kind, price), set by the shop around it.
    std::function<void(int, int, int)> callbackFn;

    void Awake() override;
    /// Ignored while a question is up; else the help question when due, then the purchase.
    void OnButtonPress() override;
    void ReportFields(engine::Fields& f) const override;

private:
    engine::Routine Buy();
};

}  // namespace hamfall
