#include "game/Rotate.h"

#include "engine/Fields.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"

namespace hamfall {

// Rotations apply z first, so turning about the object's own z is adding to its z angle; kept
// within a turn so that hours of spinning lose no precision.
void Rotate::Update() {
    engine::Transform& t = GetTransform();
    engine::Vector3 euler = t.LocalEulerAngles();
    euler.z = engine::Mathf::Repeat(euler.z + rSpeed, 360);
    t.SetLocalEulerAngles(euler);
}

void Rotate::ReportFields(engine::Fields& f) const { f("rSpeed", rSpeed); }

}  // namespace hamfall
