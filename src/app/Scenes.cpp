#include "app/Scenes.h"

#include "app/GalleryScene.h"
#include "app/InGameScene.h"
#include "app/IntroScene.h"
#include "app/MenuScene.h"
#include "app/StartupScene.h"
#include "app/WinnerScene.h"
#include "combat/FormationGallery.h"
#include "game/DayCycleGallery.h"
#include "game/ParticleGallery.h"
#include "ui/ControlsGallery.h"
#include "ui/HelpGallery.h"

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
