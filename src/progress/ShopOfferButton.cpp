/*
 * Keeps an offer's look and its pressable state in step with the subclass's IsAvailable. The check
 * runs in Awake, in Start and after each press.
 */
#include "progress/ShopOfferButton.h"

#include "engine/Fields.h"
#include "engine/NumberFormat.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "progress/ArrowShopPanel.h"

namespace hamfall {

void ShopOfferButton::Awake() {
    BasicButton::Awake();
    // Resolved before CheckEnabled, which shows it when the offer is not available.
    disabledId = ImageId(baseSprite.Get(), imageDisabled);
    if (engine::TextLabel* label = theLabel.Get()) {
        label->SetText(engine::FormatNumber(price, "N0"));
        label->Commit();
    }
    CheckEnabled();
}

void ShopOfferButton::Start() {
    BasicButton::Start();
    CheckEnabled();
}

void ShopOfferButton::CheckEnabled() {
    buttonEnabled = IsAvailable();
    ShowImage(baseSprite.Get(), buttonEnabled ? normalId : disabledId);
}

void ShopOfferButton::OnButtonPress() {
    // Without a shop nothing is bought, but the state is still checked again.
    if (ArrowShopPanel* shop = ArrowShopPanel::Of(GetGameObject())) Buy(*shop);
    CheckEnabled();
}

void ShopOfferButton::ReportFields(engine::Fields& f) const {
    BasicButton::ReportFields(f);
    f("price", price)("disabledId", disabledId);
}

}  // namespace hamfall
