#pragma once

#include "engine/Component.h"

namespace hamfall {

/// Switches off a mesh collider that a template's art brought along but that should not
/// collide (the outline is kept for ray tests and drawing).
class DisableMeshCollider : public engine::Component {
public:
    void Awake() override;
};

}  // namespace hamfall
