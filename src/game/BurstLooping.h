#pragma once

#include "engine/Component.h"
#include "engine/ParticleRandom.h"
#include "engine/Routine.h"

namespace engine {
class Template;
}

namespace hamfall {

/// A decoration that lets off an effect now and then: a copy of `FXLoop` near the object, at
/// once when it starts and then every R seconds of game time (R picked once from `intervalMin`
/// to `intervalMax`), each copy destroyed after `killtime` seconds. While the object is
/// inactive the beat goes on but nothing is let off.
class BurstLooping : public engine::Component {
public:
    const engine::Template* FXLoop = nullptr;
    float intervalMin = 1;
    float intervalMax = 1;
    /// Each copy lands up to this far from the object on every axis.
    float positionFactor = 0;
    float killtime = 1;

    /// Lets off one copy, only while the object is active.
    void Burst();
    /// The interval picked at start (0 before).
    float Interval() const { return interval; }

    void Start() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

private:
    // Decorations draw from their own generator: the game's random source decides play.
    engine::ParticleRandom random = engine::ParticleRandom::Next();
    engine::RoutineHandle beat;
    float interval = 0;
};

}  // namespace hamfall
