/*
 * Converts between a transform's local values and the world x, y and z angle the simulation uses.
 * Of climbs to the root and composes the pose on the way back down; Place does the reverse for one
 * transform. Both fall back on the transform's own world accessors when something turns about x or
 * y.
 */
#include "engine/PhysicsPose.h"

#include "engine/Mathf.h"
#include "engine/Transform.h"

#include <cmath>

namespace engine {

namespace {

// The result depends on the order of the pointers, so swapping two ancestors changes the
// fingerprint.
std::uint64_t Mix(std::uint64_t h, const void* p) {
    h ^= reinterpret_cast<std::uintptr_t>(p) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

bool TurnsOnlyAboutZ(const Vector3& e) { return e.x == 0 && e.y == 0; }

}  // namespace

PhysicsPose PhysicsPose::Of(const Transform& t) {
    const Vector3 lp = t.LocalPosition();
    const Vector3 le = t.LocalEulerAngles();
    const Vector3 ls = t.LocalScale();
    const Transform* parent = t.Parent();
    if (!parent) {
        PhysicsPose p;
        p.position = lp;
        p.angle = le.z;
        p.scale = ls;
        p.planar = TurnsOnlyAboutZ(le);
        return p;
    }
    PhysicsPose p = Of(*parent);
    p.chain = Mix(p.chain, parent);
    p.depth += 1;
    if (!p.planar || !TurnsOnlyAboutZ(le)) {
        p.position = t.Position();
        p.angle = t.EulerAngles().z;
        p.scale = t.LossyScale();
        p.planar = false;
        return p;
    }
    // With a parent at (100, 0), angle 90 and scale 2, a local (10, 0) becomes (20, 0), turns to
    // (0, 20) and lands at (100, 20).
    float x = lp.x * p.scale.x, y = lp.y * p.scale.y;
    if (p.angle != 0) {
        const float r = p.angle * Mathf::Deg2Rad;
        const float c = std::cos(r), s = std::sin(r);
        const float rx = c * x - s * y;
        y = s * x + c * y;
        x = rx;
    }
    p.position = {p.position.x + x, p.position.y + y, p.position.z + lp.z * p.scale.z};
    p.angle += le.z;
    p.scale = Vector3::Scale(p.scale, ls);
    return p;
}

void PhysicsPose::Place(Transform& t, float x, float y, float angleDegrees) {
    Transform* parent = t.Parent();
    Vector3 lp = t.LocalPosition();
    Vector3 le = t.LocalEulerAngles();
    if (!parent && TurnsOnlyAboutZ(le)) {
        t.SetLocalPosition({x, y, lp.z});
        t.SetLocalEulerAngles({0, 0, angleDegrees});
        return;
    }
    if (parent && TurnsOnlyAboutZ(le)) {
        const PhysicsPose pp = Of(*parent);
        if (pp.planar) {
            // Undoes the parent in reverse order: shift, turn back, then divide by the scale.
            float dx = x - pp.position.x, dy = y - pp.position.y;
            if (pp.angle != 0) {
                const float r = -pp.angle * Mathf::Deg2Rad;
                const float c = std::cos(r), s = std::sin(r);
                const float rx = c * dx - s * dy;
                dy = s * dx + c * dy;
                dx = rx;
            }
            // A zero scale up the chain cannot be undone: the position along it stays.
            t.SetLocalPosition(
                {pp.scale.x != 0 ? dx / pp.scale.x : lp.x, pp.scale.y != 0 ? dy / pp.scale.y : lp.y, lp.z});
            t.SetLocalEulerAngles({0, 0, angleDegrees - pp.angle});
            return;
        }
    }
    const Vector3 world = t.Position();
    t.SetPosition({x, y, world.z});
    Vector3 e = t.EulerAngles();
    e.z = angleDegrees;
    t.SetEulerAngles(e);
}

float PhysicsPose::NormalizeAngle(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which lies outside the
    // range.
    if (r >= 360.0f) r = 0;
    return r;
}

float PhysicsPose::AngleBetween(float a, float b) {
    // For 359 and 1 the remainder of 358 is -2, so the result is 2.
    const float d = std::fabs(std::remainder(a - b, 360.0f));
    return d;
}

}  // namespace engine
