/*
 * Drives an object's local scale along a repeating curve. Setup and Start both end in Restart, and
 * Update then advances timePassed and derives the scale from it alone, so no error builds up in
 * the scale.
 */
#include "game/Pulse.h"

#include "engine/Fields.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <utility>

namespace hamfall {

void Pulse::Initialize(bool realtime_, float cycleTime_, engine::Vector3 start, engine::Vector3 end) {
    if (curve.Empty()) curve = engine::AnimationCurve::RiseAndFall();
    realtime = realtime_;
    cycleTime = cycleTime_;
    startScale = start;
    endScale = end;
    Restart();
}

void Pulse::Initialize(engine::AnimationCurve curve_, bool realtime_, float cycleTime_, engine::Vector3 start,
                       engine::Vector3 end) {
    // Stored before delegating, so an empty curve passed in is also replaced by the default.
    curve = std::move(curve_);
    Initialize(realtime_, cycleTime_, start, end);
}

void Pulse::Restart() {
    GetTransform().SetLocalScale(startScale);
    timePassed = 0;
}

void Pulse::Start() {
    if (curve.Empty()) curve = engine::AnimationCurve::RiseAndFall();
    Restart();
}

void Pulse::Update() {
    const float dt = realtime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    // A cycle of no length would divide by zero; such a pulse holds its scale.
    if (cycleTime <= 0) return;
    // Wrapping keeps the overshoot: from 0.9, a dt of 0.4 in a cycle of 2 gives 1.1, which becomes
    // 0.1.
    timePassed = engine::Mathf::Repeat(timePassed + dt / cycleTime, 1);
    // Clamped so that a curve that overshoots cannot push the scale past either end.
    const float v = engine::Mathf::Clamp01(curve.Evaluate(timePassed));
    GetTransform().SetLocalScale(startScale + (endScale - startScale) * v);
}

void Pulse::ReportFields(engine::Fields& f) const {
    f("realtime", realtime)("cycleTime", cycleTime)("startScale", startScale)("endScale", endScale)("timePassed",
                                                                                                    timePassed);
}

}  // namespace hamfall
