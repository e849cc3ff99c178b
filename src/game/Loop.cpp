/*
 * Moves an object back and forth along a line, using a curve to turn the cycle's phase into a
 * share of the way. Initialize and Start both go through Restart, and Place picks local or world
 * space.
 */
#include "game/Loop.h"

#include "engine/Fields.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <cmath>
#include <utility>

namespace hamfall {

// A curve that is already set is kept. localSpace must be assigned before Restart, which places
// the object at once.
void Loop::Initialize(bool realtime_, bool localSpace_, float cycleTime_, engine::Vector3 start, engine::Vector3 end) {
    if (curve.Empty()) curve = engine::AnimationCurve::RiseAndFall();
    realtime = realtime_;
    localSpace = localSpace_;
    cycleTime = cycleTime_;
    startPosition = start;
    endPosition = end;
    Restart();
}

// Stores the curve first, so an empty one still gets the default.
void Loop::Initialize(engine::AnimationCurve curve_, bool realtime_, bool localSpace_, float cycleTime_,
                      engine::Vector3 start, engine::Vector3 end) {
    curve = std::move(curve_);
    Initialize(realtime_, localSpace_, cycleTime_, start, end);
}

void Loop::Restart() {
    Place(startPosition);
    timePassed = 0;
}

void Loop::Start() {
    if (curve.Empty()) curve = engine::AnimationCurve::RiseAndFall();
    Restart();
}

void Loop::Update() {
    const float dt = realtime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    // A cycle of no length would divide by zero; such a mover stays where it is.
    if (cycleTime <= 0) return;
    // The phase is a fraction of a cycle and wraps without losing the overshoot: 0.9 plus 0.5 s of
    // a 4 s cycle gives 1.025, then 0.025.
    timePassed = engine::Mathf::Repeat(timePassed + dt / cycleTime, 1);
    const float v = engine::Mathf::Clamp01(curve.Evaluate(timePassed));
    Place(startPosition + (endPosition - startPosition) * v);
}

void Loop::Place(const engine::Vector3& position) {
    if (localSpace) {
        GetTransform().SetLocalPosition(position);
    } else {
        GetTransform().SetPosition(position);
    }
}

void Loop::ReportFields(engine::Fields& f) const {
    f("realtime", realtime)("localSpace", localSpace)("cycleTime", cycleTime)("startPosition", startPosition)(
        "endPosition", endPosition)("timePassed", timePassed);
}

}  // namespace hamfall
