#pragma once

#include "engine/Collider.h"

#include <vector>

namespace engine {

/// A mesh's outline as a collider: a polygon of `points` in the object's x–y plane, `thickness`
/// deep around the object's z. A convex collider uses the hull of the points (reduced to at most
/// eight corners, the most a simulated polygon has); a non-convex one keeps the outline as it
/// is drawn, cut into triangles. Fewer than three separate points leave it out of the
/// simulation.
class MeshCollider : public Collider {
public:
    const std::vector<Vector2>& Points() const { return points; }
    void SetPoints(std::vector<Vector2> value);
    float Thickness() const { return thickness; }
    void SetThickness(float value);
    bool Convex() const { return convex; }
    void SetConvex(bool value);

    void BuildShape(const Vector3& scale, ColliderShape& out) const override;
    void ReportFields(Fields& f) const override;

private:
    std::vector<Vector2> points;
    float thickness = 100;
    bool convex = false;
};

}  // namespace engine
