/*
 * Damps a body in two ways: Awake sets its angular drag once, and FixedUpdate shrinks its x
 * velocity at every step. Without a body, Awake warns and FixedUpdate does nothing.
 */
#include "combat/Stabilizer.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"

namespace hamfall {

void Stabilizer::Awake() {
    if (!body) body = GetGameObject().GetComponent<engine::Rigidbody>();
    engine::Rigidbody* rb = body.Get();
    if (!rb) {
        engine::Log::Warning("Stabilizer on " + Name() + " has no body to calm");
        return;
    }
    if (forcedAngularDrag > 0) rb->SetAngularDrag(forcedAngularDrag);
}

void Stabilizer::FixedUpdate() {
    engine::Rigidbody* rb = body.Get();
    if (!rb) return;
    engine::Vector3 v = rb->Velocity();
    // With 0.5 and a step of 0.02 seconds the factor is 0.99; y and z are written back unchanged.
    v.x *= 1 - horizontalDampening * engine::Time::FixedDeltaTime();
    rb->SetVelocity(v);
}

void Stabilizer::ReportFields(engine::Fields& f) const {
    f("body", body)("horizontalDampening", horizontalDampening)("forcedAngularDrag", forcedAngularDrag);
}

}  // namespace hamfall
