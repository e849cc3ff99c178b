/*
 * Shows the link error the manager holds when the view starts. Only the two link errors open the
 * message and leave the view up; any other goes straight on to Close.
 */
#include "rewardlink/StamoraErrorPanel.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progress/ArrowShopPanel.h"
#include "rewardlink/StamoraManager.h"

namespace hamfall {

using ErrorCode = StamoraService::ErrorCode;

void StamoraErrorPanel::Start() {
    // The shop opens on this view only with an error pending.
    if (StamoraManager::PendingError() != ErrorCode::None) Initialize(StamoraManager::PendingError());
}

void StamoraErrorPanel::Initialize(ErrorCode error) {
    if (error == ErrorCode::TokenOrProductIsNotRegistered || error == ErrorCode::GameDeletedOrInactive) {
        if (engine::GameObject* message = disconnectedPanel.Get()) message->SetActive(true);
        return;
    }
    engine::Log::Error(std::string("Error: ") + StamoraService::ErrorName(error) + " is not handled!");
    Close();
}

void StamoraErrorPanel::Close() {
    // Without this the error would stay pending, and Start would show it again the next time.
    StamoraManager::OnPendingErrorShown();
    if (ArrowShopPanel* shop = arrowShop.Get()) shop->SwitchToMainPanel();
}

}  // namespace hamfall
