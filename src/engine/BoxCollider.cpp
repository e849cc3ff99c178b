/*
 * Turns a box's size and centre into the four corners and depth range that the collider base class
 * works with, and asks for a rebuild whenever either value changes.
 */
#include "engine/BoxCollider.h"

#include "engine/Fields.h"

#include <cmath>

namespace engine {

void BoxCollider::SetSize(const Vector3& value) {
    size = value;
    ShapeChanged();
}

void BoxCollider::SetCenter(const Vector3& value) {
    center = value;
    ShapeChanged();
}

void BoxCollider::BuildShape(const Vector3& scale, ColliderShape& out) const {
    // The absolute value keeps a mirroring scale from reversing the corners, which must run
    // counter-clockwise: size 100 at scale -2 still gives a half width of 100.
    const float hx = std::fabs(size.x * scale.x) / 2, hy = std::fabs(size.y * scale.y) / 2;
    const float cx = center.x * scale.x, cy = center.y * scale.y;
    ColliderShape::Piece piece;
    piece.count = 4;
    piece.points[0] = {cx - hx, cy - hy};
    piece.points[1] = {cx + hx, cy - hy};
    piece.points[2] = {cx + hx, cy + hy};
    piece.points[3] = {cx - hx, cy + hy};
    out.circle = false;
    out.pieces.assign(1, piece);
    out.centerZ = center.z * scale.z;
    out.halfDepth = std::fabs(size.z * scale.z) / 2;
}

void BoxCollider::ReportFields(Fields& f) const {
    ReportColliderFields(f);
    f("size", size)("center", center);
}

}  // namespace engine
