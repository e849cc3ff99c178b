/*
 * Turns a radius and centre into a circle shape, and calls ShapeChanged from both setters after
 * the new value is stored.
 */
#include "engine/SphereCollider.h"

#include "engine/Fields.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

void SphereCollider::SetCenter(const Vector3& value) {
    center = value;
    ShapeChanged();
}

void SphereCollider::BuildShape(const Vector3& scale, ColliderShape& out) const {
    // Absolute values keep the radius positive on a mirrored object: radius 50 at scale (-2, 1)
    // gives 100, while the centre keeps the sign and moves to the other side.
    const float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
    out.circle = true;
    out.center = {center.x * scale.x, center.y * scale.y};
    out.radius = std::fabs(radius) * s;
    out.pieces.clear();
    out.centerZ = center.z * scale.z;
    out.halfDepth = out.radius;
}

void SphereCollider::ReportFields(Fields& f) const {
    ReportColliderFields(f);
    f("radius", radius)("center", center);
}

}  // namespace engine
