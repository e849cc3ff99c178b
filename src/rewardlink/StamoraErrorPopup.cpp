/*
 * Shows the dropped-link message as a pop-up; for any other error Initialize leaves the message as
 * it is.
 */
#include "rewardlink/StamoraErrorPopup.h"

#include "engine/GameObject.h"
#include "ui/PanelManager.h"

namespace hamfall {

using ErrorCode = StamoraService::ErrorCode;

void StamoraErrorPopup::Awake() {
    PanelsBase::Awake();
    UsePopupGeometry();
}

void StamoraErrorPopup::Initialize(ErrorCode error) {
    if (error != ErrorCode::TokenOrProductIsNotRegistered && error != ErrorCode::GameDeletedOrInactive) return;
    if (engine::GameObject* message = disconnectedPanel.Get()) message->SetActive(true);
}

void StamoraErrorPopup::Close() {
    HidePanel(std::function<void()>([] {
        // Removal waits in the callback given to HidePanel, and the manager is looked up only when
        // that runs.
        if (PanelManager* pm = PanelManager::GetInstance()) pm->RemovePanel(nullptr, false, true);
    }));
}

}  // namespace hamfall
