/*
 * Turns a drawn outline into the convex pieces a simulated collider is made of. BuildShape()
 * scales the points, drops near-duplicates and takes the hull, which also shows whether there is
 * any area at all. A convex collider uses that hull, cut down to the corner limit; otherwise the
 * outline is passed on whole or clipped into triangles, with the hull as the fallback. The helpers
 * expect counter-clockwise corners, so the winding is settled before any cutting. Setters report a
 * shape change after storing their value.
 */
#include "engine/MeshCollider.h"

#include "engine/Fields.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr int kMaxCorners = 8;

// Twice the signed area of triangle o, a, b: positive for a left turn, zero when collinear. (0,0),
// (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for counter-clockwise corners: the unit square gives 2 / 2 = 1, and -1
// when listed the other way round.
float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// The convex hull, counter-clockwise, without collinear corners (monotone chain).
std::vector<Vector2> Hull(std::vector<Vector2> p) {
    // Sorting by x, then y, gives the chain its left-to-right order and puts equal points side by
    // side for unique().
    std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    std::vector<Vector2> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // Walks back for the upper chain. Starting t at k + 1 keeps the lower chain's last point from
    // being popped.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The walk ends on the starting point again, so the last entry is dropped. Points all on one
    // line leave just two corners.
    h.resize(k - 1);
    return h;
}

// Drops the corners whose removal loses the least area until at most eight are left.
void ReduceCorners(std::vector<Vector2>& h) {
    while (h.size() > kMaxCorners) {
        std::size_t best = 0;
        float least = INFINITY;
        for (std::size_t i = 0; i < h.size(); ++i) {
            // Twice the area of the triangle lost with corner i. It is measured anew each round
            // because a removal changes the neighbours' triangles.
            const float a = std::fabs(Cross(h[(i + h.size() - 1) % h.size()], h[i], h[(i + 1) % h.size()]));
            if (a < least) {
                least = a;
                best = i;
            }
        }
        h.erase(h.begin() + static_cast<std::ptrdiff_t>(best));
    }
}

ColliderShape::Piece ToPiece(const std::vector<Vector2>& p) {
    ColliderShape::Piece piece;
    piece.count = static_cast<int>(std::min<std::size_t>(p.size(), kMaxCorners));
    for (int i = 0; i < piece.count; ++i) piece.points[i] = p[static_cast<std::size_t>(i)];
    return piece;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so a corner touching a
// candidate ear blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Cuts a counter-clockwise simple outline into triangles; false when it is not simple.
bool Triangulate(std::vector<Vector2> p, std::vector<ColliderShape::Piece>& out) {
    // Ear clipping: each pass cuts off one corner whose triangle holds no other corner, so five
    // corners give two ears and a last triangle.
    while (p.size() > 3) {
        bool cut = false;
        for (std::size_t i = 0; i < p.size() && !cut; ++i) {
            const std::size_t ia = (i + p.size() - 1) % p.size(), ic = (i + 1) % p.size();
            const Vector2 a = p[ia], b = p[i], c = p[ic];
            if (Cross(a, b, c) <= 0) continue;  // a reflex corner is no ear
            bool empty = true;
            for (std::size_t j = 0; j < p.size() && empty; ++j)
                if (j != ia && j != i && j != ic && InTriangle(p[j], a, b, c)) empty = false;
            if (!empty) continue;
            out.push_back(ToPiece({a, b, c}));
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        // Triangles cut so far stay in `out`, so the caller has to clear them on false.
        if (!cut) return false;
    }
    if (p.size() == 3 && Cross(p[0], p[1], p[2]) > 0) out.push_back(ToPiece(p));
    return true;
}

}  // namespace

void MeshCollider::SetPoints(std::vector<Vector2> value) {
    points = std::move(value);
    ShapeChanged();
}

void MeshCollider::SetThickness(float value) {
    thickness = value;
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    if (convex == value) return;
    convex = value;
    ShapeChanged();
}

void MeshCollider::BuildShape(const Vector3& scale, ColliderShape& out) const {
    out.circle = false;
    out.pieces.clear();
    out.centerZ = 0;
    // The absolute value keeps the depth positive under a mirrored z scale: thickness 100 at scale
    // -1 gives 50.
    out.halfDepth = std::fabs(thickness * scale.z) / 2;

    std::vector<Vector2> p;
    p.reserve(points.size());
    for (const Vector2& v : points) {
        const Vector2 s{v.x * scale.x, v.y * scale.y};
        // Compared after scaling, so the tolerance is in scaled units and a small scale can merge
        // neighbouring points.
        if (p.empty() || (s - p.back()).Magnitude() > 1e-4f) p.push_back(s);
    }
    while (p.size() > 1 && (p.front() - p.back()).Magnitude() <= 1e-4f) p.pop_back();

    std::vector<Vector2> hull = Hull(p);
    // No area: `pieces` stays empty.
    if (hull.size() < 3) return;
    if (!convex) {
        // Corners on a straight edge add nothing.
        for (std::size_t i = 0; p.size() > 3 && i < p.size();) {
            const Vector2 a = p[(i + p.size() - 1) % p.size()], c = p[(i + 1) % p.size()];
            // The cross product is distance from the chord times its length, so the limit grows
            // with the chord. After an erase, i stays put because the next corner has moved into
            // its place.
            if (std::fabs(Cross(a, p[i], c)) <= 1e-6f * ((c - a).Magnitude() + 1)) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        // A scale mirrored on one axis flips the winding, and Triangulate() would then take the
        // true corners for reflex ones.
        if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
        bool isConvex = true;
        for (std::size_t i = 0; i < p.size(); ++i)
            isConvex = isConvex && Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) >= 0;
        // Saves pieces: a square stays one polygon instead of becoming two triangles.
        if (isConvex && p.size() <= kMaxCorners) {
            out.pieces.push_back(ToPiece(p));
            return;
        }
        if (Triangulate(p, out.pieces) && !out.pieces.empty()) return;
        // An outline that crosses itself cannot be cut up: its hull stands in for it.
        out.pieces.clear();
    }
    ReduceCorners(hull);
    out.pieces.push_back(ToPiece(hull));
}

void MeshCollider::ReportFields(Fields& f) const {
    ReportColliderFields(f);
    f("points", points)("thickness", thickness)("convex", convex);
}

}  // namespace engine
