/*
 * Simulates and draws a string as a chain of points joined by sticks. Start reads the joint's
 * length and has Layout build points, sticks and sprites; each FixedUpdate then hands both body
 * positions to Step, which pins the ends, moves the inner points, relaxes the sticks and places
 * the sprites. The sticks hold raw pointers into vPoints, so that vector must not be resized
 * without joining the sticks again.
 */
#include "combat/Vrope.h"

#include "engine/ConfigurableJoint.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Resources.h"
#include "engine/Time.h"

#include <array>
#include <cmath>

namespace hamfall {

namespace {

// The rope's own downward pull per second of step time; light, so the string stays taut.
constexpr float kRopeGravity = -10;
// Measuring each stick long pulls the drawn rope tighter than its rest length.
constexpr float kStretch = 1.3f;
// The share of a stick's error each end takes back in one pass.
constexpr float kStiffness = 0.4f;

}  // namespace

// ---- vpoint -------------------------------------------------------------------------------------

void vpoint::setPos(float argX, float argY) {
    x = oldx = argX;
    y = oldy = argY;
}

void vpoint::updatePos() {
    // Velocity is not stored but read from the last two positions: a point at 10 that was at 8
    // goes to 12, and 10 becomes its old position.
    const float nx = x + (x - oldx);
    const float ny = y + (y - oldy);
    oldx = x;
    oldy = y;
    x = nx;
    y = ny;
}

// Only y changes, not oldy, so the pull also counts as motion in the next updatePos. With a delta
// of 0.02 a resting point is shifted by -0.2 here and by another -0.2 there.
void vpoint::applyGravity() { y += engine::Time::DeltaTime() * kRopeGravity; }

// ---- vstick -------------------------------------------------------------------------------------

void vstick::init(vpoint* argA, vpoint* argB) {
    pointA = argA;
    pointB = argB;
    hypotenuse = std::hypot(argB->x - argA->x, argB->y - argA->y);
}

void vstick::contract() {
    if (!pointA || !pointB) return;
    const float dx = pointB->x - pointA->x;
    const float dy = pointB->y - pointA->y;
    // With the distance inflated, a stick is content at about 0.77 of its rest length: one of 26
    // settles at 20.
    const float d = std::hypot(dx, dy) * kStretch;
    // Two points on one spot give no direction to pull along.
    if (d <= 1e-6f) return;
    // Negative when the stick measures too long, which draws the ends together. Rest length 26
    // with ends 26 apart gives d = 33.8 and k of about -0.092, so each end moves 2.4 inwards.
    const float k = (hypotenuse - d) / d * kStiffness;
    const float ex = dx * k, ey = dy * k;
    pointA->x -= ex;
    pointA->y -= ey;
    pointB->x += ex;
    pointB->y += ey;
}

engine::Vector2 vstick::getPointAasV2() const { return pointA ? pointA->getPoint() : engine::Vector2{}; }

engine::Vector2 vstick::getPointBasV2() const { return pointB ? pointB->getPoint() : engine::Vector2{}; }

// ---- Vrope --------------------------------------------------------------------------------------

void Vrope::Start() {
    segmentFactor = kStartSegment;
    engine::GameObject* a = bodyA.Get();
    engine::GameObject* b = bodyB.Get();
    if (a) posA = a->GetTransform().Position();
    if (b) posB = b->GetTransform().Position();
    const auto* joint = GetGameObject().GetComponent<engine::ConfigurableJoint>();
    if (!joint) {
        engine::Log::Warning("Vrope on " + Name() + " has no joint to measure; it draws nothing");
        return;
    }
    Layout(joint->LinearLimit());
}

void Vrope::Layout(float length) {
    for (auto& h : ropeSprites)
        if (engine::GameObject* o = h.Get()) engine::Destroy(o);
    ropeSprites.clear();
    // A length of 100 at 26 per segment gives 4 points, and so 3 sticks of 33.3 each. A zero,
    // negative or non-finite length gives no points, and Step then only records the ends.
    numPoints = length > 0 && std::isfinite(length) ? static_cast<int>(std::ceil(length / segmentFactor)) : 0;
    // The points get their full size before the sticks take their addresses. Sticks and sprites
    // have one entry more than is used; the last stays empty.
    vPoints.assign(static_cast<std::size_t>(numPoints), vpoint{});
    vSticks.assign(static_cast<std::size_t>(numPoints), vstick{});
    ropeSprites.assign(static_cast<std::size_t>(numPoints), {});
    if (numPoints == 0) return;
    // A single point has no spacing to share out (and must not divide by zero).
    const float spacing = numPoints > 1 ? length / static_cast<float>(numPoints - 1) : 0;
    for (int i = 0; i < numPoints; ++i) vPoints[i].setPos(posA.x, posA.y + spacing * static_cast<float>(i));
    for (int i = 0; i + 1 < numPoints; ++i) vSticks[i].init(&vPoints[i], &vPoints[i + 1]);
    // Without a template the points are still simulated; Step passes over the empty sprite
    // handles.
    if (!ropeSprite) {
        if (numPoints > 1) engine::Log::Warning("Vrope on " + Name() + " has no segment sprite");
        return;
    }
    for (int i = 0; i + 1 < numPoints; ++i) {
        const engine::Vector2 a = vSticks[i].getPointAasV2();
        const engine::Vector2 b = vSticks[i].getPointBasV2();
        ropeSprites[i] = engine::Instantiate(ropeSprite, {(a.x + b.x) / 2, (a.y + b.y) / 2, 0}, {});
    }
}

void Vrope::FixedUpdate() {
    engine::GameObject* a = bodyA.Get();
    engine::GameObject* b = bodyB.Get();
    // Once either body is gone the rope is no longer stepped, so its points and sprites stay where
    // they were.
    if (!a || !b) return;
    Step(a->GetTransform().Position(), b->GetTransform().Position());
}

void Vrope::Step(engine::Vector3 a, engine::Vector3 b) {
    posA = a;
    posB = b;
    if (numPoints == 0) return;
    const int last = numPoints - 1;
    // Pinning with setPos also wipes the motion the ends gained from the last relaxation. With a
    // single point both calls hit the same one, and posB wins.
    vPoints[0].setPos(posA.x, posA.y);
    vPoints[last].setPos(posB.x, posB.y);
    for (int i = 1; i < last; ++i) {
        vPoints[i].applyGravity();
        vPoints[i].updatePos();
    }
    // Fixing one stick disturbs its neighbours, hence several passes. The end points are moved
    // too, so they can be drawn slightly off the bodies until the next step pins them again.
    for (int pass = 0; pass < kPasses; ++pass)
        for (int i = 0; i < last; ++i) vSticks[i].contract();
    for (int i = 0; i < last; ++i) {
        engine::GameObject* sprite = ropeSprites[i].Get();
        if (!sprite) continue;
        const engine::Vector2 pa = vSticks[i].getPointAasV2();
        const engine::Vector2 pb = vSticks[i].getPointBasV2();
        engine::Transform& t = sprite->GetTransform();
        t.SetPosition({(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, 0});
        // The segment's long side is its local y axis.
        const float angle = std::atan2(pa.y - pb.y, pa.x - pb.x) * engine::Mathf::Rad2Deg - 90;
        // With pa straight above pb the arctangent is 90 degrees, which leaves the sprite
        // unrotated.
        t.SetEulerAngles({0, 0, angle});
    }
}

void Vrope::OnDisable() {
    for (int i = 0; i + 1 < numPoints && i < static_cast<int>(ropeSprites.size()); ++i)
        if (engine::GameObject* o = ropeSprites[i].Get()) engine::Destroy(o);
}

void Vrope::ReportFields(engine::Fields& f) const {
    // Each point as (x, y, oldx, oldy), each stick as its rest length.
    std::vector<std::array<float, 4>> points;
    for (const vpoint& p : vPoints) points.push_back({p.x, p.y, p.oldx, p.oldy});
    std::vector<float> sticks;
    for (const vstick& s : vSticks) sticks.push_back(s.hypotenuse);
    f("segmentFactor", segmentFactor)("bodyA", bodyA)("bodyB", bodyB)(
        "ropeSprite", ropeSprite ? ropeSprite->Path() : std::string())("numPoints", numPoints);
    f("vPoints", points)("vSticks", sticks)("ropeSprites", ropeSprites)("antiSagHack", antiSagHack)("posA", posA)(
        "posB", posB);
}

}  // namespace hamfall
