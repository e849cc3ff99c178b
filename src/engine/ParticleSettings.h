#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/Gradient.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {

class ParticleRandom;

/// A value picked per particle, evenly from `min` to `max`.
struct FloatRange {
    float min = 0;
    float max = 0;

    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float Pick(ParticleRandom& random) const;
};

/// `count` particles at once, `time` seconds into each cycle of the emitter.
struct ParticleBurst {
    float time = 0;
    int count = 0;
};

/// Where particles start and which way they go:
/// - Point: at the emitter, in every direction;
/// - Circle: anywhere in a disc of `radius` (on its rim with `emitFromEdge`), outwards from its centre;
/// - Cone: anywhere in a disc of `radius`, towards `coneAngle` ± half of `coneSpread`.
enum class ParticleShape { Point, Circle, Cone };

/// World: particles stay where they were emitted when the emitter moves. Local: they move,
/// turn and fall with it.
enum class ParticleSpace { World, Local };

/// Everything an emitter is made of. Lengths are world units, times seconds, angles degrees
/// counter-clockwise from +x; the emitter's scale does not change them.
struct ParticleSettings {
    // Timing: one cycle of `duration` seconds after `startDelay`; a looping emitter runs cycle after cycle.
    float duration = 1;
    bool looping = false;
    float startDelay = 0;

    // Emission over each cycle.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 100;

    ParticleShape shape = ParticleShape::Point;
    float radius = 0;
    bool emitFromEdge = false;
    float coneAngle = 90;
    float coneSpread = 30;

    // Each particle at birth.
    FloatRange lifetime{1};
    FloatRange startSpeed{100};
    FloatRange startSize{16};
    FloatRange startRotation{0};
    FloatRange angularVelocity{0};
    /// One of these, picked per particle (white when empty), times `colorOverLife`.
    std::vector<Color> startColors;

    // Over its life (0 at birth, 1 at death).
    /// Multiplies the start size; an empty curve keeps it.
    AnimationCurve sizeOverLife;
    Gradient colorOverLife;
    /// Units per second², pulling towards −y (negative values lift, as smoke rises).
    float gravity = 0;
    /// The share of speed lost per second, smoothly (0: none).
    float drag = 0;
    /// Turns each particle along its flight (its rotation then adds to that).
    bool alignToVelocity = false;
    /// With `alignToVelocity`: extra length per unit of speed, for streaks.
    float speedStretch = 0;

    /// The sprite `sprite` of collection `collection`; without one a soft round dot.
    std::string collection;
    std::string sprite;

    ParticleSpace space = ParticleSpace::World;
    /// Advanced by real time, so it plays on while the game is paused.
    bool useUnscaledTime = false;
    bool playOnAwake = true;

    /// Overwrites the settings named in `json` (the member names above; ranges as a number or
    /// [min, max]; colours as "#rrggbb", "#rrggbbaa" or [r, g, b, a]; curves as [[time, value]…]
    /// or [[time, value, in, out]…]; gradients as [[time, colour]…]; bursts as [[time, count]…];
    /// shape and space by name in lower case). Unknown members are listed in `warnings`.
    /// False, with the reason in `error`, when a member has the wrong form.
    static bool FromJson(const nlohmann::json& json, ParticleSettings& settings, std::string& error,
                         std::vector<std::string>* warnings = nullptr);
};

}  // namespace engine
