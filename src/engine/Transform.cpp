/*
 * Works out world positions, angles and scales from the local values by walking up the chain of
 * parents. Nothing is cached, so a changed local value shows at the next read and a world read
 * costs more the deeper the object sits. Points go through Affine, which includes scale; angles go
 * through Rotation, which leaves it out. Chains that turn only about z skip the matrices and add
 * their angles. SetParent changes both sides of the link, the child's parent and the parent's list
 * of children, and the other methods rely on the two agreeing.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Maps v to l·v + t. A full matrix is kept because an unevenly scaled parent over a turned child
// gives a shear, which separate angles and scale could not hold.
struct Affine {
    float l[3][3];  // rotation × scale, row-major
    Vector3 t;

    Vector3 ApplyLinear(const Vector3& v) const {
        return {l[0][0] * v.x + l[0][1] * v.y + l[0][2] * v.z, l[1][0] * v.x + l[1][1] * v.y + l[1][2] * v.z,
                l[2][0] * v.x + l[2][1] * v.y + l[2][2] * v.z};
    }
    Vector3 Apply(const Vector3& v) const { return ApplyLinear(v) + t; }
    // The product applies `o` first and this one second, so a parent stands on the left of its
    // child.
    Affine operator*(const Affine& o) const {
        Affine r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.l[i][j] = l[i][0] * o.l[0][j] + l[i][1] * o.l[1][j] + l[i][2] * o.l[2][j];
        // The translation of `o` is a point in this one's space, so it takes the linear part and
        // the offset too.
        r.t = Apply(o.t);
        return r;
    }
    // The inverse of the linear part, or zeros when it is singular (a zero scale).
    Vector3 InverseApply(const Vector3& world) const {
        const auto& m = l;
        float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                    m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                    m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        // Rotations have determinant 1, so this is the product of all scales in the chain. A
        // uniform scale of about 0.0001 already reaches the limit, and the answer is then the
        // origin whatever the input.
        if (std::fabs(det) < 1e-12f) return Vector3::Zero();
        float inv[3][3];
        // Cofactors over the determinant. The transpose would not do here, because the matrix
        // holds scale as well as rotation.
        inv[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
        inv[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
        inv[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
        inv[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
        inv[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
        inv[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
        inv[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
        inv[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
        inv[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
        // The offset was added last, so it is taken off first.
        Vector3 v = world - t;
        return {inv[0][0] * v.x + inv[0][1] * v.y + inv[0][2] * v.z,
                inv[1][0] * v.x + inv[1][1] * v.y + inv[1][2] * v.z,
                inv[2][0] * v.x + inv[2][1] * v.y + inv[2][2] * v.z};
    }
};

// Scale multiplies the columns, so it acts before the rotation. With scale (2, 1, 1) and 90° about
// z, the point (1, 0, 0) becomes (2, 0, 0) and then (0, 2, 0).
Affine LocalAffine(const Vector3& pos, const Vector3& euler, const Vector3& scale) {
    Transform::Rotation r = Transform::Rotation::FromEuler(euler);
    Affine a{};
    for (int i = 0; i < 3; ++i) {
        a.l[i][0] = r.m[i][0] * scale.x;
        a.l[i][1] = r.m[i][1] * scale.y;
        a.l[i][2] = r.m[i][2] * scale.z;
    }
    a.t = pos;
    return a;
}

// Recurses to the root, whose matrix ends up leftmost and so acts last.
Affine LocalToWorld(const Transform* t) {
    Affine local = LocalAffine(t->LocalPosition(), t->LocalEulerAngles(), t->LocalScale());
    return t->Parent() ? LocalToWorld(t->Parent()) * local : local;
}

// Compared exactly: even an x of 360 counts as a turn and sends the caller to the matrices.
bool TurnsOnlyAboutZ(const Vector3& e) { return e.x == 0 && e.y == 0; }

// Sum of the z angles up the chain when every ancestor turns only about z, so that such chains
// (nearly all of a 2.5D scene) keep their angles exactly as set.
bool AncestorsTurnOnlyAboutZ(const Transform* t, float& zSum) {
    // Starts at the parent, so the object's own angle is not in the sum. After a false return the
    // sum is only partial and must not be used.
    zSum = 0;
    for (const Transform* p = t->Parent(); p; p = p->Parent()) {
        if (!TurnsOnlyAboutZ(p->LocalEulerAngles())) return false;
        zSum += p->LocalEulerAngles().z;
    }
    return true;
}

// Brings an angle into 0 to 360. fmod keeps the sign, so -90 stays -90 and becomes 270 by the
// addition. Values within 0.0001 of 360 become 0, so that a tiny negative rounding error does not
// read as a full turn.
float NormalizeDegrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}

}  // namespace

// ---- Rotation ---------------------------------------------------------------------------------

Transform::Rotation Transform::Rotation::FromEuler(const Vector3& d) {
    float a = d.x * Mathf::Deg2Rad, b = d.y * Mathf::Deg2Rad, c = d.z * Mathf::Deg2Rad;
    float sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b), sc = std::sin(c), cc = std::cos(c);
    // Ry(b) · Rx(a) · Rz(c): turn about z first, then x, then y.
    Rotation r{};
    r.m[0][0] = cb * cc + sb * sa * sc;
    r.m[0][1] = -cb * sc + sb * sa * cc;
    r.m[0][2] = sb * ca;
    r.m[1][0] = ca * sc;
    r.m[1][1] = ca * cc;
    // Depends on x alone, which is why ToEuler starts from this entry.
    r.m[1][2] = -sa;
    r.m[2][0] = -sb * cc + cb * sa * sc;
    r.m[2][1] = sb * sc + cb * sa * cc;
    r.m[2][2] = cb * ca;
    return r;
}

Vector3 Transform::Rotation::ToEuler() const {
    // Rounding can push the sine slightly past 1, where asin would give NaN.
    float sx = Mathf::Clamp(-m[1][2], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Below the limit cos(x) is large enough to divide out of both atan2 pairs. The limit lies
    // about 0.26° short of straight up or down.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[0][2], m[2][2]);
        z = std::atan2(m[1][0], m[1][1]);
    } else {
        // Here y and z turn about the same axis and only their combination can be recovered, so z
        // is set to 0 and y takes all of it: (90, 30, 10) comes back as (90, 20, 0), the same
        // rotation.
        y = std::atan2(-m[2][0], m[0][0]);
        z = 0;
    }
    return {NormalizeDegrees(x * Mathf::Rad2Deg), NormalizeDegrees(y * Mathf::Rad2Deg),
            NormalizeDegrees(z * Mathf::Rad2Deg)};
}

Vector3 Transform::Rotation::Apply(const Vector3& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// For a pure rotation the transpose is the inverse; a matrix with scale in it would break this.
Vector3 Transform::Rotation::ApplyInverse(const Vector3& v) const { return Transposed().Apply(v); }

Transform::Rotation Transform::Rotation::operator*(const Rotation& o) const {
    Rotation r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}

Transform::Rotation Transform::Rotation::Transposed() const {
    Rotation r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
    return r;
}

// Looks at the matrix, not the angles, so a full turn of 360° counts as no rotation.
bool Transform::Rotation::IsIdentity() const {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(m[i][j] - (i == j ? 1.0f : 0.0f)) > 1e-6f) return false;
    return true;
}

Transform::Rotation Transform::WorldRotation() const {
    Rotation r = Rotation::FromEuler(localEuler);
    return parent ? parent->WorldRotation() * r : r;
}

// ---- world values -----------------------------------------------------------------------------

Vector3 Transform::Position() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }

// Under a parent with a zero scale there is no inverse, and the local position becomes zero.
void Transform::SetPosition(const Vector3& p) { localPosition = parent ? parent->InverseTransformPoint(p) : p; }

Vector3 Transform::EulerAngles() const {
    float zSum;
    // The sum is not wrapped: 350 under a parent at 20 reads 370, while the matrix path below
    // gives angles from 0 to 360.
    if (TurnsOnlyAboutZ(localEuler) && AncestorsTurnOnlyAboutZ(this, zSum)) {
        return {localEuler.x, localEuler.y, localEuler.z + zSum};
    }
    return WorldRotation().ToEuler();
}

void Transform::SetEulerAngles(const Vector3& e) {
    float zSum;
    // Without a parent the second test is skipped and zSum stays unset, so the next line reads it
    // only when there is a parent. With a parent at 30, a world angle of 45 is stored as 15.
    if (!parent || (TurnsOnlyAboutZ(e) && AncestorsTurnOnlyAboutZ(this, zSum))) {
        localEuler = parent ? Vector3{e.x, e.y, e.z - zSum} : e;
        return;
    }
    // World is parent times local, so the parent's inverse goes on the left.
    localEuler = (parent->WorldRotation().Transposed() * Rotation::FromEuler(e)).ToEuler();
}

Vector3 Transform::LossyScale() const { return parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale; }

Vector3 Transform::TransformPoint(const Vector3& local) const { return LocalToWorld(this).Apply(local); }

Vector3 Transform::InverseTransformPoint(const Vector3& world) const { return LocalToWorld(this).InverseApply(world); }

// Neither position nor scale takes part, so the length of the vector is kept.
Vector3 Transform::TransformDirection(const Vector3& local) const { return WorldRotation().Apply(local); }

// ---- hierarchy --------------------------------------------------------------------------------

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // A loop in the chain would make every walk up to the root endless. A null parent passes, as
    // it means the root.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("Cannot make " + owner->Name() + " a child of its own descendant " + newParent->owner->Name());
        return;
    }
    if (newParent && newParent->owner->IsDestroyed() && !owner->IsDestroyed()) {
        Log::Warning("Cannot put " + owner->Name() + " under " + newParent->owner->Name() +
                     ", which is being destroyed");
        return;
    }
    // Read before the link changes, because all three are derived from the old chain.
    Vector3 worldPos = Position(), worldEuler = EulerAngles(), worldScale = LossyScale();
    // The other children keep their order; this one goes to the end of the new parent's list.
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    if (parent) parent->children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetEulerAngles(worldEuler);
        Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        // A world scale of 6 under a parent of 2 is stored as 3. Where the parent's scale is 0 no
        // factor can restore it, and the world value is stored unchanged.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // Done after the move, since the state now depends on the new parent; at the root nothing
    // above can switch the object off.
    owner->RefreshActiveInHierarchy(parent ? parent->owner->ActiveInHierarchy() : true);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return t;
}

// Takes the name up to the first slash and recurses with the rest. If a matching child has no such
// descendant, the search goes on, so with two children "a", the path "a/b" finds "b" under either.
Transform* Transform::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Transform* c : children) {
        if (c->owner->Name() == first) {
            if (slash == std::string_view::npos) return c;
            if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

// An object counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &other) return true;
    return false;
}

// Searches the parent's list, so the cost grows with the number of siblings. Every object without
// a parent reports 0.
int Transform::SiblingIndex() const {
    if (!parent) return 0;
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}

}  // namespace engine
