/*
 * Labels an arrow pack and sells it through the callback set on it. A press starts a coroutine,
 * which may first put up the kind's help question and wait for an answer before calling back with
 * amount, kind and price.
 */
#include "progress/ButtonBuyArrows.h"

#include "engine/Fields.h"
#include "engine/TextLabel.h"
#include "game/GameManager.h"
#include "progress/ShopTemplates.h"
#include "ui/PanelManager.h"

#include <string>

namespace hamfall {

void ButtonBuyArrows::Awake() {
    BasicButton::Awake();
    if (engine::TextLabel* label = amountLabel.Get()) {
        label->SetText("BUY " + std::to_string(amount));
        label->Commit();
    }
    if (engine::TextLabel* label = priceLabel.Get()) {
        label->SetText(std::to_string(price));
        label->Commit();
    }
}

void ButtonBuyArrows::OnButtonPress() {
    if (const PanelManager* pm = PanelManager::GetInstance(); pm && pm->IsConfirmPanelActive()) return;
    StartCoroutine(Buy());
}

engine::Routine ButtonBuyArrows::Buy() {
    const std::string key = ShopHelpKey(type);
    GameManager* gm = GameManager::GetInstance();
    if (!key.empty() && gm && gm->GetHelpPanelStatus(key) == 0) {
        // Marked before the question opens, so a later press finds the status no longer 0 and goes
        // straight to the purchase.
        gm->SetHelpPanelStatus(key, 1);
        if (PanelManager* pm = PanelManager::GetInstance()) {
            pm->ShowConfirmPanelWithMask(ShopHelpPanelId(type));
            // Whatever the answer, the pack is bought: the question only tells what the kind does.
            co_await engine::WaitUntil([] {
                // A status of -1 keeps the wait going; a manager that has gone ends it, so the
                // purchase cannot hang.
                const PanelManager* live = PanelManager::GetInstance();
                return !live || live->GetConfirmStatus() != -1;
            });
        }
    }
    if (callbackFn) callbackFn(amount, type, price);
}

void ButtonBuyArrows::ReportFields(engine::Fields& f) const {
    BasicButton::ReportFields(f);
    f("amount", amount)("type", type)("price", price);
}

}  // namespace hamfall
