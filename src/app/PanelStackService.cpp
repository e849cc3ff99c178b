/*
 * Passes panel requests on to the current PanelManager, which is looked up again on each call, so
 * no pointer to it is kept here. Without a manager the show calls do nothing and the queries give
 * fixed answers: not available, no active panel, status -1, no hand.
 */
#include "app/PanelStackService.h"

#include "engine/GameObject.h"
#include "ui/PanelManager.h"
#include "ui/PointingHand.h"

namespace hamfall {

bool PanelStackService::Available() const { return PanelManager::GetInstance() != nullptr; }

void PanelStackService::ShowPanel(const std::string& panelId) {
    if (PanelManager* pm = PanelManager::GetInstance()) pm->ShowPanel(panelId);
}

void PanelStackService::ShowConfirmPanel(const std::string& panelId) {
    if (PanelManager* pm = PanelManager::GetInstance()) pm->ShowConfirmPanel(panelId);
}

bool PanelStackService::IsPanelActive() const {
    const PanelManager* pm = PanelManager::GetInstance();
    return pm && pm->HasActivePanels();
}

int PanelStackService::ConfirmStatus() const {
    const PanelManager* pm = PanelManager::GetInstance();
    return pm ? pm->GetConfirmStatus() : -1;
}

engine::GameObject* PanelStackService::InitHand(const std::string& target, const std::string& direction,
                                                engine::Vector3 offset, float delay) {
    PanelManager* pm = PanelManager::GetInstance();
    return pm ? pm->InitHand(target, direction, offset, delay) : nullptr;
}

// Works on the hand object itself, not through the manager; an object without a PointingHand is
// left as it is.
void PanelStackService::SetupShowHideCycle(engine::GameObject& hand, float show, float hide) {
    if (auto* pointer = hand.GetComponent<PointingHand>()) pointer->SetupShowHideCycle(show, hide);
}

}  // namespace hamfall
