/*
 * On waking, turns off the mesh collider of its own object, if there is one.
 */
#include "combat/DisableMeshCollider.h"

#include "engine/GameObject.h"
#include "engine/MeshCollider.h"

namespace hamfall {

void DisableMeshCollider::Awake() {
    if (engine::MeshCollider* mesh = GetGameObject().GetComponent<engine::MeshCollider>()) mesh->SetEnabled(false);
}

}  // namespace hamfall
