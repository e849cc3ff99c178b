/*
 * Creates one service object for each interface and hands its address to engine::Installed under
 * the interface's type. Code that knows only the interface can then reach the implementation
 * without depending on this layer.
 */
#include "app/Services.h"

#include "app/AlertsService.h"
#include "app/ArrowButtonsService.h"
#include "app/DragonPresenceService.h"
#include "app/FinalBossService.h"
#include "app/HouseAdContentService.h"
#include "app/PanelStackService.h"
#include "app/SpawnedUnitsService.h"
#include "app/TreasureDisplayService.h"
#include "engine/Installed.h"
#include "rewardlink/RewardLinkService.h"

namespace hamfall {

void InstallServices() {
    // Each service is a function-local static because only its address is handed over: an ordinary
    // local would leave a dangling pointer on return. A second call installs the same objects
    // again.
    static PanelStackService panelStack;
    engine::Installed<IPanelStack>::Install(&panelStack);
    static AlertsService alerts;
    engine::Installed<IAlerts>::Install(&alerts);
    static SpawnedUnitsService spawnedUnits;
    engine::Installed<ISpawnedUnits>::Install(&spawnedUnits);
    static FinalBossService finalBoss;
    engine::Installed<IFinalBoss>::Install(&finalBoss);
    static DragonPresenceService dragon;
    engine::Installed<IDragonPresence>::Install(&dragon);
    static ArrowButtonsService arrowButtons;
    engine::Installed<IArrowButtons>::Install(&arrowButtons);
    static TreasureDisplayService treasureDisplay;
    engine::Installed<ITreasureDisplay>::Install(&treasureDisplay);
    static RewardLinkService rewardLink;
    engine::Installed<IRewardLink>::Install(&rewardLink);
    static HouseAdContentService houseAds;
    engine::Installed<Orvane::AdManagement::IHouseAdContent>::Install(&houseAds);
}

}  // namespace hamfall
