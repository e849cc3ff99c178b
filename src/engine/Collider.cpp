/*
 * Turns a collider's local outline into world geometry for its bounds, depth range and ray tests,
 * and tells the physics world when the collider enters, leaves or changes. The geometry queries go
 * through Place, which takes the outline from the subclass's BuildShape and applies the object's
 * current pose, so they follow the transform and not the simulation's fixtures. Registration
 * follows OnEnable, OnDisable, OnDestroy and SetSimulated, while ShapeChanged queues only a
 * collider that is already registered.
 */
#include "engine/Collider.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/PhysicsPose.h"
#include "engine/PhysicsWorld.h"
#include "engine/Ray.h"
#include "engine/RaycastHit.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Incremented before use, so the first collider gets 1, and no number repeats until the 32-bit
// counter wraps.
std::uint32_t lastSerial = 0;

// The collider's outline placed in the world, and its depth range.
struct WorldShape {
    ColliderShape shape;  // points and centre in world x, y
    float zMin = 0, zMax = 0;
};

// BuildShape has already applied the scale, so only the turn and then the shift remain: at 90
// degrees and position (5, 2), the local point (1, 0) lands on (5, 3). Neither changes a radius or
// the winding of a piece.
WorldShape Place(const Collider& c) {
    const PhysicsPose pose = PhysicsPose::Of(c.GetTransform());
    WorldShape w;
    c.BuildShape(pose.scale, w.shape);
    const float r = pose.angle * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    auto place = [&](Vector2& p) {
        p = {pose.position.x + cs * p.x - sn * p.y, pose.position.y + sn * p.x + cs * p.y};
    };
    place(w.shape.center);
    for (ColliderShape::Piece& piece : w.shape.pieces)
        for (int i = 0; i < piece.count; ++i) place(piece.points[i]);
    const float zc = pose.position.z + w.shape.centerZ;
    w.zMin = zc - w.shape.halfDepth;
    w.zMax = zc + w.shape.halfDepth;
    return w;
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Relies on counter-clockwise points: inside means left of each edge or on it, so the outline
// itself counts. Fewer than three points enclose nothing.
bool InsidePiece(const ColliderShape::Piece& piece, Vector2 p) {
    for (int i = 0; i < piece.count; ++i) {
        const Vector2 a = piece.points[i], b = piece.points[(i + 1) % piece.count];
        if (Cross(b - a, p - a) < 0) return false;
    }
    return piece.count >= 3;
}

// Where the segment from p0 along d (s from 0 to 1) first enters the convex piece, with the
// edge's outward normal; false when it misses or starts inside.
bool EnterPiece(const ColliderShape::Piece& piece, Vector2 p0, Vector2 d, float& s, Vector2& normal) {
    // The part of the segment still inside the edges tested so far; each edge narrows it. For a
    // square from (0, 0) to (2, 2), p0 (-1, 1) and d (4, 0), the left edge raises lower to 0.25
    // and the right edge cuts upper to 0.75, so s is 0.25 and the normal (-1, 0).
    float lower = 0, upper = 1;
    int entering = -1;
    for (int i = 0; i < piece.count; ++i) {
        const Vector2 a = piece.points[i], b = piece.points[(i + 1) % piece.count];
        const Vector2 edge = b - a;
        const Vector2 n{edge.y, -edge.x};  // outward for a counter-clockwise outline
        const float num = n.x * (a.x - p0.x) + n.y * (a.y - p0.y);
        const float den = n.x * d.x + n.y * d.y;
        // A segment parallel to the edge never crosses it, so it either lies wholly outside, which
        // is a miss, or is not limited by this edge. This also avoids dividing by zero.
        if (den == 0) {
            if (num < 0) return false;
            continue;
        }
        const float t = num / den;
        if (den < 0) {
            if (t > lower) {
                lower = t;
                entering = i;
            }
        } else {
            upper = std::min(upper, t);
        }
        if (lower > upper) return false;
    }
    // No edge was crossed inwards after the start. Raycast handles a start inside the shape before
    // it calls this.
    if (entering < 0) return false;
    const Vector2 a = piece.points[entering], b = piece.points[(entering + 1) % piece.count];
    const Vector2 edge = b - a;
    const float len = edge.Magnitude();
    normal = len > 0 ? Vector2{edge.y / len, -edge.x / len} : Vector2{0, 0};
    s = lower;
    return true;
}

// Solves |m + d * t| = radius and takes the smaller root, where the segment enters. Since b is
// half the usual linear coefficient, the discriminant needs no factor 4. With radius 1 at the
// origin, p0 (-3, 0) and d (4, 0), t is (12 - 4) / 16 = 0.5, the point (-1, 0). A start inside
// gives a negative t and so no hit.
bool EnterCircle(Vector2 center, float radius, Vector2 p0, Vector2 d, float& s, Vector2& normal) {
    const Vector2 m = p0 - center;
    const float a = d.x * d.x + d.y * d.y;
    if (a == 0) return false;
    const float b = m.x * d.x + m.y * d.y;
    const float c = m.x * m.x + m.y * m.y - radius * radius;
    const float disc = b * b - a * c;
    if (disc < 0) return false;
    const float t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return false;
    s = t;
    const Vector2 at = m + d * t;
    const float len = at.Magnitude();
    normal = len > 0 ? Vector2{at.x / len, at.y / len} : Vector2{0, 0};
    return true;
}

bool Inside(const ColliderShape& shape, Vector2 p) {
    if (shape.circle) {
        const Vector2 m = p - shape.center;
        return m.x * m.x + m.y * m.y <= shape.radius * shape.radius;
    }
    for (const ColliderShape::Piece& piece : shape.pieces)
        if (InsidePiece(piece, p)) return true;
    return false;
}

}  // namespace

// ---- Bounds -------------------------------------------------------------------------------------

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
    const Vector3 lo = Min(), hi = Max();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

// ---- Collider -----------------------------------------------------------------------------------

Collider::Collider() : serial(++lastSerial) {}

// OnDestroy drops the collider as well, so DropCollider can be called twice for one collider and
// has to tolerate that.
Collider::~Collider() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->DropCollider(*this);
}

void Collider::SetTrigger(bool value) {
    if (trigger == value) return;
    trigger = value;
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->SetTrigger(*this, value);
}

void Collider::SetSimulated(bool value) {
    if (simulated == value) return;
    simulated = value;
    // For an inactive collider only the flag changes; OnEnable reads it when the collider comes
    // back.
    if (!IsActiveAndEnabled() || IsDestroyed()) return;
    if (value)
        PhysicsWorld::Get().AddCollider(*this);
    else if (PhysicsWorld* w = PhysicsWorld::Existing())
        w->RemoveCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const { return Rigidbody::Of(GetGameObject()); }

Bounds Collider::GetBounds() const {
    const WorldShape w = Place(*this);
    float x0, y0, x1, y1;
    if (w.shape.circle) {
        x0 = w.shape.center.x - w.shape.radius;
        x1 = w.shape.center.x + w.shape.radius;
        y0 = w.shape.center.y - w.shape.radius;
        y1 = w.shape.center.y + w.shape.radius;
    } else {
        // A shape without points collapses to the object's position. Otherwise the first vertex
        // replaces this value, so the position does not stretch the box.
        const Vector3 p = GetTransform().Position();
        x0 = x1 = p.x;
        y0 = y1 = p.y;
        bool first = true;
        for (const ColliderShape::Piece& piece : w.shape.pieces) {
            for (int i = 0; i < piece.count; ++i) {
                const Vector2 v = piece.points[i];
                if (first) {
                    x0 = x1 = v.x;
                    y0 = y1 = v.y;
                    first = false;
                }
                x0 = std::min(x0, v.x);
                x1 = std::max(x1, v.x);
                y0 = std::min(y0, v.y);
                y1 = std::max(y1, v.y);
            }
        }
    }
    Bounds b;
    b.center = {(x0 + x1) / 2, (y0 + y1) / 2, (w.zMin + w.zMax) / 2};
    b.extents = {(x1 - x0) / 2, (y1 - y0) / 2, (w.zMax - w.zMin) / 2};
    return b;
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& point) const { return GetBounds().ClosestPoint(point); }

// Places the whole shape on each call, as DepthMax does, and does not read the depthMin field.
float Collider::DepthMin() const { return Place(*this).zMin; }

float Collider::DepthMax() const { return Place(*this).zMax; }

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    // Written as a negated comparison so that a NaN distance is refused too; the length test below
    // does the same.
    if (!IsActiveAndEnabled() || IsDestroyed() || !(maxDistance >= 0)) return false;
    const float len = ray.direction.Magnitude();
    if (!(len > 0)) return false;
    const Vector3 d = ray.direction / len;
    const Vector3 o = ray.origin;
    const WorldShape w = Place(*this);

    // The stretch of the ray within the depth range.
    float t0 = 0, t1 = maxDistance;
    // A ray that runs almost level in z would divide by nearly zero, so here it only has to start
    // within the depth range.
    if (std::fabs(d.z) < 1e-9f) {
        if (o.z < w.zMin || o.z > w.zMax) return false;
    } else {
        float ta = (w.zMin - o.z) / d.z, tb = (w.zMax - o.z) / d.z;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    const Vector2 p0{o.x + d.x * t0, o.y + d.y * t0};
    // What remains is a flat problem: the ray's x, y path while it is within the depth range. For
    // a ray straight along z this span is zero, so only the Inside test can hit.
    const Vector2 span{d.x * (t1 - t0), d.y * (t1 - t0)};

    float best = std::numeric_limits<float>::infinity();
    Vector3 normal;
    if (Inside(w.shape, p0)) {
        // Enters through the near face of the depth range, or starts inside.
        best = t0;
        // A t0 above zero means the ray had to travel to reach the depth range, so it came in
        // through a z face, whose normal points against it. With depth 2 to 4 and a +z ray from z
        // 0, the distance is 2 and the normal (0, 0, -1). A ray that starts inside gets its own
        // reversed direction.
        normal = t0 > 0 && std::fabs(d.z) >= 1e-9f ? Vector3{0, 0, d.z > 0 ? -1.0f : 1.0f} : -d;
    } else {
        float s;
        Vector2 n;
        if (w.shape.circle) {
            if (EnterCircle(w.shape.center, w.shape.radius, p0, span, s, n)) {
                best = t0 + s * (t1 - t0);
                normal = {n.x, n.y, 0};
            }
        } else {
            for (const ColliderShape::Piece& piece : w.shape.pieces) {
                // The fraction s is scaled back to a distance along the ray before comparing, so
                // the nearest entry wins whatever the order of the pieces.
                if (EnterPiece(piece, p0, span, s, n) && t0 + s * (t1 - t0) < best) {
                    best = t0 + s * (t1 - t0);
                    normal = {n.x, n.y, 0};
                }
            }
        }
    }
    // Still infinite when nothing was entered; hit is then left untouched.
    if (!std::isfinite(best)) return false;
    hit.distance = best;
    hit.point = o + d * best;
    hit.normal = normal;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

void Collider::OnEnable() {
    // A collider that is not simulated stays out of the world, yet Raycast still finds it because
    // it works from the shape alone.
    if (simulated) PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->DropCollider(*this);
}

void Collider::ShapeChanged() {
    // An unregistered collider needs no queueing for the queries here, since they build the
    // outline afresh each time.
    if (inWorld) PhysicsWorld::Get().QueueCollider(*this, true);
}

void Collider::ReportColliderFields(Fields& f) const {
    f("isTrigger", trigger)("attachedRigidbody", Handle<Rigidbody>(AttachedRigidbody()));
}

}  // namespace engine
