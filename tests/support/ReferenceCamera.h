#pragma once

#include "engine/Camera.h"
#include "engine/GameObject.h"

namespace hamfall::testing {

/// The game's main camera over the reference frame: the full 2048-unit width, bottom at y 0
/// (on a 2048 × 1536 screen, screen pixels are world units).
inline engine::Camera* CreateReferenceCamera() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({1024, 768, -1000});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fitWidth = 2048;
    return camera;
}

}  // namespace hamfall::testing
