/*
 * Keeps the shop's corner in step with the link: Start and Update both run Sync, which reads the
 * service's state and shows either the linked mark or the invitation. ShowStamoraPanel swaps the
 * shop for the link panel and names the shop as the panel to return to.
 */
#include "rewardlink/StamoraSidePanel.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/TextLabel.h"
#include "rewardlink/StamoraPanel.h"
#include "rewardlink/StamoraService.h"
#include "ui/PanelManager.h"

namespace hamfall {

void StamoraSidePanel::Start() { Sync(); }

void StamoraSidePanel::Update() { Sync(); }

void StamoraSidePanel::Sync() {
    const StamoraService* client = StamoraService::Instance();
    const bool linked = client && client->CurrentState() == StamoraService::State::Authorized;
    engine::GameObject* connected = connectedPanel.Get();
    engine::GameObject* join = joinPanel.Get();
    if (connected && connected->ActiveSelf() != linked) connected->SetActive(linked);
    const bool connectedShown = connected && connected->ActiveSelf();
    // Equal flags mean both are shown or both hidden, so the invitation takes the opposite state.
    // Without a connected panel it stays shown.
    if (join && join->ActiveSelf() == connectedShown) join->SetActive(!connectedShown);
    if (engine::TextLabel* nick = nicknameText.Get(); nick && linked && nick->Text() != client->Nickname()) {
        nick->SetText(client->Nickname());
        // Full size again before measuring, or a short name after a long one would stay small.
        nick->size = nicknameSize;
        nick->Commit();
        // Measured, not drawn, so a run lays out alike with and without pictures.
        if (const float w = nick->MeasuredSize().x; w > nicknameRoom) {
            // A name 540 wide at size 50 with a room of 270 gets 50 * 270 / 540 = 25.
            nick->size = nicknameSize * nicknameRoom / w;
            nick->Commit();
        }
    }
}

void StamoraSidePanel::ReportFields(engine::Fields& f) const {
    f("joinShown", joinPanel && joinPanel->ActiveSelf())("connectedShown",
                                                         connectedPanel && connectedPanel->ActiveSelf());
}

void StamoraSidePanel::ShowStamoraPanel() {
    PanelManager* pm = PanelManager::GetInstance();
    if (!pm) return;
    pm->RemovePanel(nullptr, false, false);
    if (auto* panel = dynamic_cast<StamoraPanel*>(pm->ShowPanel("StamoraPanel")))
        panel->PreviousPanel = "ArrowShopPanel";
}

}  // namespace hamfall
