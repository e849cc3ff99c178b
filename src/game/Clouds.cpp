/*
 * Moves a cloud along local x each fixed step. Wrapping subtracts the full 3000, which keeps the
 * overshoot: 1502 becomes -1498 instead of snapping to -1500.
 */
#include "game/Clouds.h"

#include "engine/Fields.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace hamfall {

float Clouds::NextX(float x, float speed, float dt) {
    x += speed * dt;
    if (x > 1500) x -= 3000;
    return x;
}

void Clouds::FixedUpdate() {
    engine::Transform& t = GetTransform();
    engine::Vector3 p = t.LocalPosition();
    p.x = NextX(p.x, speed, engine::Time::FixedDeltaTime());
    t.SetLocalPosition(p);
}

void Clouds::ReportFields(engine::Fields& f) const { f("speed", speed); }

}  // namespace hamfall
