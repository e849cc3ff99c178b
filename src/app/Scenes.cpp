#include "app/Scenes.h"

#include "app/DemoScene.h"
#include "app/GalleryScene.h"
#include "game/ParticleGallery.h"

namespace hamfall {

void RegisterScenes() {
    RegisterDemoScene();
    RegisterGalleryScene();
    RegisterParticleGallery();
}

} // namespace hamfall
