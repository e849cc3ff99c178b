#include "app/Scenes.h"

#include "app/DemoScene.h"
#include "app/GalleryScene.h"
#include "app/InGameScene.h"
#include "ui/ControlsGallery.h"
#include "game/DayCycleGallery.h"
#include "game/ParticleGallery.h"

namespace hamfall {

void RegisterScenes() {
    RegisterDemoScene();
    RegisterGalleryScene();
    RegisterParticleGallery();
    RegisterDayCycleGallery();
    RegisterControlsGallery();
    RegisterInGameScene();
}

} // namespace hamfall
