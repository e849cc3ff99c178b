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

namespace hamfall {

void RegisterScenes() {
    RegisterGalleryScene();
    RegisterParticleGallery();
    RegisterFormationGallery();
    RegisterDayCycleGallery();
    RegisterControlsGallery();
    RegisterHelpGallery();
    RegisterInGameScene();
    RegisterStartupScene();
    RegisterIntroScene();
    RegisterMenuScene();
    RegisterWinnerScene();
}

}  // namespace hamfall
