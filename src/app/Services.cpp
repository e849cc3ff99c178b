#include "app/Services.h"

#include "app/AlertsService.h"
#include "app/PanelStackService.h"
#include "engine/Installed.h"

namespace hamfall {

void InstallServices() {
    static PanelStackService panelStack;
    engine::Installed<IPanelStack>::Install(&panelStack);
    static AlertsService alerts;
    engine::Installed<IAlerts>::Install(&alerts);
}

}  // namespace hamfall
