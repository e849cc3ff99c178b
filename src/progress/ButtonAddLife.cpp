#include "progress/ButtonAddLife.h"

#include "engine/Fields.h"
#include "engine/NumberFormat.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "game/GameManager.h"
#include "progress/ArrowShopPanel.h"

namespace hamfall {

void ButtonAddLife::Awake() {
    BasicButton::Awake();
    disabledId = ImageId(baseSprite.Get(), imageDisabled);
    if (engine::TextLabel* label = theLabel.Get()) {
        label->SetText(engine::FormatNumber(price, "N0"));
        label->Commit();
    }
    CheckEnabled();
}

void ButtonAddLife::Start() {
    BasicButton::Start();
    CheckEnabled();
}

bool ButtonAddLife::Available() {
    const GameManager* gm = GameManager::GetInstance();
    return gm && gm->GetStolenTreasures() > 0;
}

void ButtonAddLife::CheckEnabled() {
    buttonEnabled = Available();
    ShowImage(baseSprite.Get(), buttonEnabled ? normalId : disabledId);
}

void ButtonAddLife::OnButtonPress() {
    if (ArrowShopPanel* shop = ArrowShopPanel::Of(GetGameObject())) shop->AddLife(price);
    CheckEnabled();
}

void ButtonAddLife::ReportFields(engine::Fields& f) const {
    BasicButton::ReportFields(f);
    f("price", price)("disabledId", disabledId);
}

}  // namespace hamfall
