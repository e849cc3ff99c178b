#include "rewardlink/StamoraErrorPopup.h"

#include "engine/GameObject.h"
#include "ui/PanelManager.h"

namespace hamfall {

using ErrorCode = StamoraService::ErrorCode;

void StamoraErrorPopup::Awake() {
    PanelsBase::Awake();
    const float r = PanelManager::SizeRatio();
    animSpeed = 0.5f;
    visibleDestPos = {0, 0, -270};
    hiddenDestPos = {0, -1300, -270};
    scaleToVisible = {r, r, 1};
    scaleToHidden = {0.1f, 0.1f, 0.1f};
}

void StamoraErrorPopup::Initialize(ErrorCode error) {
    if (error != ErrorCode::TokenOrProductIsNotRegistered && error != ErrorCode::GameDeletedOrInactive) return;
    if (engine::GameObject* message = disconnectedPanel.Get()) message->SetActive(true);
}

void StamoraErrorPopup::Close() {
    HidePanel(std::function<void()>([] {
        if (PanelManager* pm = PanelManager::GetInstance()) pm->RemovePanel(nullptr, false, true);
    }));
}

}  // namespace hamfall
