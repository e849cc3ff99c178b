#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace hamfall {

/// Calms a body of a template: a strong angular drag, and sideways motion damped every fixed
/// step, so that platforms and baskets hang level instead of swinging about.
class Stabilizer : public engine::Component {
public:
    /// Sets the angular drag when `forcedAngularDrag` > 0.
    void Awake() override;
    /// Multiplies the horizontal velocity by (1 − `horizontalDampening` × fixed step).
    void FixedUpdate() override;
    void ReportFields(engine::Fields& f) const override;

    /// The body to calm (set per template; the object's own when unset).
    engine::Handle<engine::Rigidbody> body;
    /// Share of the horizontal velocity taken away per second.
    float horizontalDampening = 0.5f;
    float forcedAngularDrag = 20;
};

}  // namespace hamfall
