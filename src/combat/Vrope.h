#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <vector>

namespace engine {
class GameObject;
class Template;
class Transform;
}  // namespace engine

namespace hamfall {

/// A rope point of the Verlet simulation: its position now and at the previous step.
class vpoint {
public:
    float x = 0, y = 0, oldx = 0, oldy = 0;

    /// Places the point at rest (current and previous position alike).
    void setPos(float argX, float argY);
    /// The Verlet move: on by the last step's motion.
    void updatePos();
    /// Pulls the point down by the frame time × 10.
    void applyGravity();
    void setX(float argX) { x = argX; }
    void setY(float argY) { y = argY; }
    float getX() const { return x; }
    float getY() const { return y; }
    /// (x, y).
    engine::Vector2 getPoint() const { return {x, y}; }
};

/// A stick between two rope points, with its rest length.
class vstick {
public:
    vpoint* pointA = nullptr;
    vpoint* pointB = nullptr;
    float hypotenuse = 0;

    /// Joins two points; the rest length is their distance now.
    void init(vpoint* argA, vpoint* argB);
    /// Moves both ends 0.4 of the way towards the rest length, measured long by 1.3, so the
    /// drawn rope hangs taut.
    void contract();
    vpoint* getPointA() const { return pointA; }
    vpoint* getPointB() const { return pointB; }
    engine::Vector2 getPointAasV2() const;
    engine::Vector2 getPointBasV2() const;
};

/// The drawn string between two bodies of a formation: a chain of points pinned to both ends,
/// pulled down and relaxed each fixed step, one segment sprite per stick. It carries no load —
/// the configurable joint on its own object does — and reads that joint's length once to size
/// itself.
class Vrope : public engine::Component {
public:
    /// The segment length aimed at once the rope starts.
    static constexpr float kStartSegment = 26;
    /// Relaxation passes per step.
    static constexpr int kPasses = 3;

    /// Sizes the rope from the joint on its object and lays it out as a column above bodyA.
    void Start() override;
    /// Pins, moves, relaxes and draws, while both bodies live.
    void FixedUpdate() override;
    /// Removes the segment sprites.
    void OnDisable() override;
    void ReportFields(engine::Fields& f) const override;

    /// Builds the points, sticks and sprites for a string of length `length` hanging from
    /// `posA` (the start of the rope, apart from reading the joint).
    void Layout(float length);
    /// One step of the simulation and drawing with ends at `a` and `b`.
    void Step(engine::Vector3 a, engine::Vector3 b);

    /// The segment length aimed at: 12 until the rope starts, then 26.
    float segmentFactor = 12;
    /// The two ends.
    engine::Handle<engine::GameObject> bodyA;
    engine::Handle<engine::GameObject> bodyB;
    /// The segment sprite template.
    const engine::Template* ropeSprite = nullptr;
    int numPoints = 0;
    std::vector<vpoint> vPoints;
    std::vector<vstick> vSticks;
    std::vector<engine::Handle<engine::GameObject>> ropeSprites;
    /// Not read by the rope.
    float antiSagHack = 0;
    /// The ends at the last step.
    engine::Vector3 posA{};
    engine::Vector3 posB{};
};

}  // namespace hamfall
