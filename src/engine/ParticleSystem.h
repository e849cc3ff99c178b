#pragma once

#include "engine/Color.h"
#include "engine/ParticleRandom.h"
#include "engine/ParticleSettings.h"
#include "engine/Renderable.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <string>
#include <vector>

namespace engine {

class Image;
class SpriteCollection;

/// An emitter of small sprites that fly, fall, turn, grow or shrink and fade: bursts, sparks,
/// smoke and streams. It advances in Update by the frame's game time (or real time with
/// `useUnscaledTime`) and draws every particle at its object's depth.
///
/// Change `settings` while stopped (or before the object wakes, when it plays on awake); a
/// change during play takes effect for the particles emitted after it.
class ParticleSystem : public Renderable {
public:
    /// One live particle. Position and velocity are in world units, in the world or in the
    /// emitter's own frame (by the settings' space).
    struct Particle {
        Vector3 position;
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
        float angularVelocity = 0;
        Color color;
    };

    ParticleSettings settings;

    /// Starts a cycle (after the start delay); nothing when already emitting.
    void Play();
    /// Stops emitting; the live particles finish their lives.
    void Stop();
    /// Removes every live particle at once.
    void Clear();
    /// Stops and clears.
    void StopAndClear();
    /// Emits `count` particles now, whether playing or not (up to `maxParticles`).
    void Emit(int count);
    /// Advances the system by `seconds`: ages, moves and removes particles, then emits.
    void Simulate(float seconds);

    /// Emitting, or waiting out its start delay.
    bool IsPlaying() const { return playing; }
    /// Emitting or with particles alive.
    bool IsAlive() const { return playing || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    /// Seconds since Play, start delay included.
    float PlaybackTime() const { return static_cast<float>(time); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(Canvas& canvas) override;
    void ReportFields(Fields& f) const override;

private:
    /// Where the emitter stands, read once per emission.
    struct Emitter {
        Transform::Rotation turn;
        Vector3 origin;
        float angleZ;
    };
    void EmitOne(const Emitter& emitter);
    /// Emits for `span` seconds of the cycle clock: bursts that fall due and the steady rate.
    void EmitFor(double span);
    Image* ResolveImage();

    std::vector<Particle> particles;
    ParticleRandom random = ParticleRandom::Next();
    bool playing = false;
    // Clocks in double: a leak may hiss for many minutes and must keep its rate.
    double time = 0;            // since Play
    double cycleTime = 0;       // into the current cycle, after the delay
    double rateCarry = 0;       // the fraction of a particle owed by the steady rate
    std::size_t nextBurst = 0;  // the next of the cycle's bursts

    // The sprite, looked up when first drawn (so nothing loads art where nothing is drawn).
    std::string resolvedFor;
    SpriteCollection* collection = nullptr;
    int spriteId = -1;
    float aspect = 1;  // height over width of the sprite
};

}  // namespace engine
