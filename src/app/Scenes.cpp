#include "app/Scenes.h"

#include "app/DemoScene.h"

namespace hamfall {

void RegisterScenes() { RegisterDemoScene(); }

} // namespace hamfall
