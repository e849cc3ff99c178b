/*
 * Gathers the registration calls of the separate scene and template sources into two entry points.
 * RegisterScenes does everything, while RegisterPanelCatalogue can be called alone when only the
 * panel templates are needed.
 */
#include "app/Scenes.h"

#include "app/ControlsGallery.h"
#include "app/DayCycleGallery.h"
#include "app/FormationGallery.h"
#include "app/GalleryScene.h"
#include "app/HelpGallery.h"
#include "app/InGameScene.h"
#include "app/IntroScene.h"
#include "app/MenuScene.h"
#include "app/ParticleGallery.h"
#include "app/StartupScene.h"
#include "app/WinnerScene.h"
#include "progress/AchievementsTemplates.h"
#include "progress/ShopTemplates.h"
#include "progress/SummaryTemplates.h"
#include "rewardlink/StamoraSampleScene.h"
#include "rewardlink/StamoraTemplates.h"
#include "ui/HelpTemplates.h"
#include "ui/PanelTemplates.h"

namespace hamfall {

// The order counts: RegisterStamoraTemplates registers the shop a second time, so it has to stay
// after RegisterShopTemplates.
void RegisterPanelCatalogue() {
    RegisterPanelTemplates();
    RegisterHelpTemplates();
    RegisterSummaryTemplates();
    RegisterShopTemplates();
    // The shop again, with the platform's views, and the link's panels.
    RegisterStamoraTemplates();
    RegisterAchievementsTemplates();
}

void RegisterScenes() {
    // A new panel template belongs in the catalogue, not here, so that callers of the catalogue
    // alone get it too.
    RegisterPanelCatalogue();
    RegisterGalleryScene();
    RegisterParticleGallery();
    RegisterFormationGallery();
    RegisterDayCycleGallery();
    RegisterControlsGallery();
    RegisterHelpGallery();
    RegisterStamoraSampleScene();
    RegisterInGameScene();
    RegisterStartupScene();
    RegisterIntroScene();
    RegisterMenuScene();
    RegisterWinnerScene();
}

}  // namespace hamfall
