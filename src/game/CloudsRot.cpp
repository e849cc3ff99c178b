/*
 * Drifts a cloud with Clouds::NextX and derives its tilt and height from its place along the path.
 * Awake has to store originalY before the first step, because FixedUpdate overwrites y.
 */
#include "game/CloudsRot.h"

#include "engine/Fields.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/Clouds.h"

#include <cmath>

namespace hamfall {

void CloudsRot::Awake() {
    const engine::Vector3 p = GetTransform().LocalPosition();
    timeForLerp = (p.x + 1500) / 3000;
    originalY = p.y;
}

void CloudsRot::FixedUpdate() {
    engine::Transform& t = GetTransform();
    engine::Vector3 p = t.LocalPosition();
    const float newX = Clouds::NextX(p.x, speed, engine::Time::FixedDeltaTime());
    if (startRotation != endRotation) {
        timeForLerp = (p.x + 1500) / 3000;
        engine::Vector3 euler = t.LocalEulerAngles();
        euler.z = startRotation + engine::Mathf::Clamp01(timeForLerp) * (endRotation - startRotation);
        t.SetLocalEulerAngles(euler);
        // At x 750 timeForLerp is 0.75 and the fabs term 0.5, so y sits half of yRatio below
        // originalY.
        p.y = originalY - yRatio * std::fabs(2 * timeForLerp - 1);
    }
    p.x = newX;
    t.SetLocalPosition(p);
}

void CloudsRot::ReportFields(engine::Fields& f) const {
    f("speed", speed)("startRotation", startRotation)("endRotation", endRotation)("yRatio", yRatio)(
        "originalY", originalY)("timeForLerp", timeForLerp);
}

}  // namespace hamfall
