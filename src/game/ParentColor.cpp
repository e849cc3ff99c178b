#include "game/ParentColor.h"

#include "engine/GameObject.h"
#include "engine/IColorable.h"
#include "engine/Transform.h"

namespace hamfall {

// After every frame's tweens, so a fade shows on the picture and its parts in the same frame.
void ParentColor::LateUpdate() {
    const engine::Transform* parent = GetTransform().Parent();
    if (!parent) return;
    const auto* from = parent->GetGameObject().GetComponent<engine::IColorable>();
    auto* to = GetGameObject().GetComponent<engine::IColorable>();
    if (from && to) to->SetColor(from->GetColor());
}

}  // namespace hamfall
