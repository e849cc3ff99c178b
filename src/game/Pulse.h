#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Vector3.h"

namespace hamfall {

/// Grows and shrinks its object between two local scales once per cycle, along a curve of the
/// cycle's share (0 … 1) that gives 0 at `startScale` and 1 at `endScale`.
class Pulse : public engine::Component {
public:
    /// Without keys the default: a smooth rise and fall, (0, 0), (0.5, 1), (1, 0), repeating.
    engine::AnimationCurve curve;
    /// Counts real time (pulses on while the game is paused), else game time.
    bool realtime = false;
    float cycleTime = 1;
    engine::Vector3 startScale{1, 1, 1};
    engine::Vector3 endScale{1, 1, 1};
    /// How far into the cycle, 0 … 1.
    float timePassed = 0;

    /// Sets up with the curve already set (the default one when none is), then `Restart`.
    void Initialize(bool realtime, float cycleTime, engine::Vector3 startScale, engine::Vector3 endScale);
    /// Sets up with `curve`, then `Restart`.
    void Initialize(engine::AnimationCurve curve, bool realtime, float cycleTime, engine::Vector3 startScale,
                    engine::Vector3 endScale);
    /// Back to the start scale and the start of the cycle.
    void Restart();

    void Start() override;
    void Update() override;
    void ReportFields(engine::Fields& f) const override;
};

}  // namespace hamfall
