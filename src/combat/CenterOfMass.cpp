/*
 * On creation, hands its object's local position, unconverted, to the body found, or logs a
 * warning and changes nothing without one.
 */
#include "combat/CenterOfMass.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Rigidbody.h"

namespace hamfall {

void CenterOfMass::Awake() {
    engine::Rigidbody* rb = engine::Rigidbody::Of(GetGameObject());
    if (!rb) {
        engine::Log::Warning("CenterOfMass on " + Name() + " has no body above it");
        return;
    }
    rb->SetCenterOfMass(GetTransform().LocalPosition());
}

}  // namespace hamfall
