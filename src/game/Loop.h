#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Vector3.h"

namespace hamfall {

/// Moves its object back and forth between two positions once per cycle, along a curve of the
/// cycle's share (0 … 1) that gives 0 at `startPosition` and 1 at `endPosition`.
class Loop : public engine::Component {
public:
    /// Without keys the default: a smooth rise and fall, (0, 0), (0.5, 1), (1, 0), repeating.
    engine::AnimationCurve curve;
    /// Counts real time (moves on while the game is paused), else game time.
    bool realtime = false;
    /// Moves the local position, else the world position.
    bool localSpace = false;
    float cycleTime = 1;
    engine::Vector3 startPosition;
    engine::Vector3 endPosition;
    /// How far into the cycle, 0 … 1.
    float timePassed = 0;

    /// Sets up with the curve already set (the default one when none is), then `Restart`.
    void Initialize(bool realtime, bool localSpace, float cycleTime, engine::Vector3 startPosition,
                    engine::Vector3 endPosition);
    /// Sets up with `curve`, then `Restart`.
    void Initialize(engine::AnimationCurve curve, bool realtime, bool localSpace, float cycleTime,
                    engine::Vector3 startPosition, engine::Vector3 endPosition);
    /// Back to the start position and the start of the cycle.
    void Restart();

    void Start() override;
    void Update() override;
    void ReportFields(engine::Fields& f) const override;

private:
    void Place(const engine::Vector3& position);
};

}  // namespace hamfall
