#pragma once

#include "engine/Collider.h"

namespace engine {

/// A sphere collider: a circle of `radius` in the x–y plane that spans the radius in depth too,
/// centred on `center` in the object's frame; the larger of the x and y scales sizes it.
class SphereCollider : public Collider {
public:
    float Radius() const { return radius; }
    void SetRadius(float value);
    Vector3 Center() const { return center; }
    void SetCenter(const Vector3& value);

    void BuildShape(const Vector3& scale, ColliderShape& out) const override;
    void ReportFields(Fields& f) const override;

private:
    float radius = 50;
    Vector3 center{0, 0, 0};
};

}  // namespace engine
