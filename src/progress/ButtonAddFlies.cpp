#include "progress/ButtonAddFlies.h"

#include "engine/Fields.h"
#include "engine/NumberFormat.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "game/DayNumbers.h"
#include "game/GameManager.h"
#include "progress/ArrowShopPanel.h"

namespace hamfall {

namespace {
// The day the dragon first eats flies.
constexpr int kFirstDragonDay = 3;
}  // namespace

void ButtonAddFlies::Awake() {
    BasicButton::Awake();
    disabledId = ImageId(baseSprite.Get(), imageDisabled);
    if (engine::TextLabel* label = theLabel.Get()) {
        label->SetText(engine::FormatNumber(price, "N0"));
        label->Commit();
    }
    CheckEnabled();
}

void ButtonAddFlies::Start() {
    BasicButton::Start();
    CheckEnabled();
}

bool ButtonAddFlies::Available() {
    // The dragon eats flies from the fourth day up to the final battle, which it sits out.
    const GameManager* gm = GameManager::GetInstance();
    return gm && gm->dayCount >= kFirstDragonDay && gm->dayCount < kFinalDay;
}

void ButtonAddFlies::CheckEnabled() {
    buttonEnabled = Available();
    ShowImage(baseSprite.Get(), buttonEnabled ? normalId : disabledId);
}

void ButtonAddFlies::OnButtonPress() {
    if (ArrowShopPanel* shop = ArrowShopPanel::Of(GetGameObject())) shop->AddSomeFlies(price);
    CheckEnabled();
}

void ButtonAddFlies::ReportFields(engine::Fields& f) const {
    BasicButton::ReportFields(f);
    f("price", price)("disabledId", disabledId);
}

}  // namespace hamfall
