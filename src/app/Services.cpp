#include "app/Services.h"

#include "app/AlertsService.h"
#include "app/ArrowButtonsService.h"
#include "app/PanelStackService.h"
#include "app/TreasureDisplayService.h"
#include "engine/Installed.h"

namespace hamfall {

void InstallServices() {
    static PanelStackService panelStack;
    engine::Installed<IPanelStack>::Install(&panelStack);
    static AlertsService alerts;
    engine::Installed<IAlerts>::Install(&alerts);
    static ArrowButtonsService arrowButtons;
    engine::Installed<IArrowButtons>::Install(&arrowButtons);
    static TreasureDisplayService treasureDisplay;
    engine::Installed<ITreasureDisplay>::Install(&treasureDisplay);
}

}  // namespace hamfall
