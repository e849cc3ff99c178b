#pragma once

#include "engine/Collider.h"

namespace engine {

/// A box collider: `size` across x, y and depth z, centred on `center` in the object's frame,
/// turned and scaled with its object.
class BoxCollider : public Collider {
public:
    Vector3 Size() const { return size; }
    /// A size below 0.5 units across x or y takes the collider out of the simulation.
    void SetSize(const Vector3& value);
    Vector3 Center() const { return center; }
    void SetCenter(const Vector3& value);

    void BuildShape(const Vector3& scale, ColliderShape& out) const override;
    void ReportFields(Fields& f) const override;

private:
    Vector3 size{100, 100, 100};
    Vector3 center{0, 0, 0};
};

}  // namespace engine
