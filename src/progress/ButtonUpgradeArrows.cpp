#include "progress/ButtonUpgradeArrows.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/NumberFormat.h"
#include "engine/TextLabel.h"
#include "game/ArrowTypes.h"
#include "game/GameManager.h"
#include "progress/ArrowShopPanel.h"
#include "progress/ShopTemplates.h"
#include "ui/PanelManager.h"

namespace hamfall {

void ButtonUpgradeArrows::Awake() {
    BasicSwitch::Awake();
    if (engine::TextLabel* label = priceLabel.Get()) {
        label->SetText(engine::FormatNumber(price, "N0"));
        label->Commit();
    }
}

void ButtonUpgradeArrows::Start() {
    BasicSwitch::Start();
    const GameManager* gm = GameManager::GetInstance();
    if (gm && IsAmmunitionKind(type) && gm->GetArrowUpgradeStatus()[static_cast<std::size_t>(type)] == 1)
        ShowUpgraded();
}

void ButtonUpgradeArrows::ShowUpgraded() {
    SetState(true);
    buttonEnabled = false;
    if (engine::TextLabel* label = priceLabel.Get()) engine::Destroy(&label->GetGameObject());
    priceLabel.Reset();
    if (BasicSwitch* icon = weaponIcon.Get()) icon->SetState(true);
    if (engine::TextLabel* caption = captionLabel.Get(); caption && !upgradedCaption.empty()) {
        caption->SetText(upgradedCaption);
        caption->Commit();
        // Alone on the switch now that the price is gone.
        engine::Vector3 at = caption->GetTransform().LocalPosition();
        caption->GetTransform().SetLocalPosition({at.x, 0, at.z});
    }
}

void ButtonUpgradeArrows::OnButtonPress() {
    // On only once bought, which the answer decides.
    SetState(false);
    const PanelManager* pm = PanelManager::GetInstance();
    if (!pm || pm->IsConfirmPanelActive()) return;
    // A lift over a switch counts wherever its touch began, so the tap that closes the shop can
    // end over this switch as the panel slides away: a shop that is no longer on top asks nothing.
    const PanelManager::StackItem* top = pm->GetTopmostWindow();
    const engine::GameObject* topPanel = top ? top->panelObject.Get() : nullptr;
    if (!topPanel || topPanel->GetComponent<ArrowShopPanel>() != ArrowShopPanel::Of(GetGameObject())) return;
    StartCoroutine(Ask());
}

engine::Routine ButtonUpgradeArrows::Ask() {
    if (PanelManager* pm = PanelManager::GetInstance()) pm->ShowConfirmPanelWithMask(UpgradeQuestionId(type));
    co_await engine::WaitUntil([] {
        const PanelManager* live = PanelManager::GetInstance();
        return !live || live->GetConfirmStatus() != -1;
    });
    const PanelManager* pm = PanelManager::GetInstance();
    if (!pm || pm->GetConfirmStatus() != 1) co_return;
    if (callbackFn && callbackFn(type, price)) ShowUpgraded();
}

void ButtonUpgradeArrows::ReportFields(engine::Fields& f) const {
    BasicSwitch::ReportFields(f);
    f("type", type)("price", price);
}

}  // namespace hamfall
