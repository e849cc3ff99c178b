#pragma once

#include "ads/AdManager.h"
#include "analytics/Analytics.h"
#include "app/LinkSettings.h"
#include "app/Scenes.h"
#include "app/Services.h"
#include "engine/ProcessState.h"
#include "game/Database.h"
#include "game/GameManager.h"
#include "rewardlink/StamoraManager.h"
#include "rewardlink/StamoraService.h"
#include "util/ContentFile.h"

namespace hamfall::testing {

/// Everything the process keeps from one test to the next back to a fresh start: the runtime's
/// state, the game's copies of designer data, its stand-in services and flags, and the hooks
/// between its parts. The test main runs it around every test.
inline void ResetProcessState() {
    // The objects go first, while the hooks their OnDestroy may call are still plugged.
    engine::ResetProcessState();
    Orvane::AdManagement::AdManager::ResetStatics();
    StamoraService::ResetStatics();
    StamoraManager::ResetStatics();
    LinkSettings::Current() = {};
    ForgetContent();
    Database::ResetService();
    Analytics::Reset();
    GameManager::SetShowArrowLogs(false);
    // What the game sets up before its first scene, every test has too.
    InstallServices();
    RegisterPanelCatalogue();
}

}  // namespace hamfall::testing
