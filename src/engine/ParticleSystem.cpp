/*
 * Runs one particle emitter. Update picks the clock and calls Simulate, which moves the live
 * particles, removes the dead ones and passes the time left for emission to EmitFor. EmitFor turns
 * that time into counts, Emit caps them and EmitOne sets up each particle; Draw then reads the
 * same list without changing it. World particles take on the emitter's pose once, at birth, while
 * Local ones stay in its frame and take it on at each draw. Stopping ends emission only, so live
 * particles play out unless they are cleared.
 */
#include "engine/ParticleSystem.h"

#include "engine/Canvas.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/SpriteCollection.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {

// A white dot with a soft edge, for emitters without a sprite; made once, shared by all.
Image& SoftDot() {
    static std::unique_ptr<Image> dot = [] {
        constexpr int kSide = 64;
        std::vector<std::uint8_t> rgba(kSide * kSide * 4);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // Sampling at pixel centres keeps the dot symmetric: x runs from −0.984 to 0.984
                // over the 64 columns.
                const float dx = (x + 0.5f) / kSide * 2 - 1;
                const float dy = (y + 0.5f) / kSide * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                // A solid core that falls off smoothly to nothing at the rim.
                const float edge = Mathf::Clamp01((1 - r) / 0.6f);
                // Up to a radius of 0.4 `edge` is 1 and the dot is solid. At 0.7 it is 0.5, giving
                // alpha 0.25 × 2 = 0.5, and in the corners, beyond radius 1, the clamp gives 0.
                const float alpha = edge * edge * (3 - 2 * edge);
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kSide + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
            }
        }
        return std::make_unique<Image>(kSide, kSide, std::move(rgba));
    }();
    return *dot;
}

Vector2 Direction(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    return {std::cos(r), std::sin(r)};
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// Does nothing while already playing, so repeated calls do not restart the cycle. A fresh start
// resets the delay, cycle, carry and burst position, but leaves particles of an earlier run alive.
void ParticleSystem::Play() {
    if (playing) return;
    playing = true;
    time = 0;
    cycleTime = 0;
    rateCarry = 0;
    nextBurst = 0;
}

void ParticleSystem::Stop() { playing = false; }

void ParticleSystem::Clear() { particles.clear(); }

void ParticleSystem::StopAndClear() {
    Stop();
    Clear();
}

void ParticleSystem::OnEnable() {
    if (settings.playOnAwake) Play();
}

// An inactive emitter is not advanced; what it showed would be stale when it comes back.
void ParticleSystem::OnDisable() { StopAndClear(); }

void ParticleSystem::Update() {
    const float dt = settings.useUnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    if (dt > 0) Simulate(dt);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Move the living first; the newborn then start exactly at the emitter.
    const float damping = settings.drag > 0 ? std::exp(-settings.drag * dt) : 1.0f;
    const float fall = settings.gravity * dt;
    for (Particle& p : particles) {
        p.age += dt;
        // Velocity is updated before position, so this step already moves at the new speed;
        // swapping the two would change every flight path.
        p.velocity.y -= fall;
        p.velocity = p.velocity * damping;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

    // Tested only after the particles have moved, so those of a stopped emitter still finish their
    // lives.
    if (!playing) return;
    const double delay = settings.startDelay;
    const double before = time;
    time += dt;
    if (time <= delay) return;
    // Only the part of the step after the delay counts: with a delay of 0.5, going from 0.4 to 0.6
    // gives a span of 0.1.
    double span = time - std::max(before, delay);
    bool ends = false;
    if (!settings.looping) {
        // The last step of a single run is cut to what remains: duration 1 and cycleTime 0.95 turn
        // a span of 0.1 into 0.05. With a duration of 0 the emitter ends at once, yet a burst at
        // time 0 still fires because EmitFor runs before `playing` is cleared.
        const double left = std::max(0.0, settings.duration - cycleTime);
        if (span >= left) {
            span = left;
            ends = true;
        }
    }
    EmitFor(span);
    if (ends) playing = false;
}

// Splits the span at cycle ends, so that a long step neither skips nor merges cycles. With
// looping, duration 1, cycleTime 0.9 and span 0.3, the first pass takes 0.1 and wraps to 0, and
// the second takes 0.2 and fires the early bursts again.
void ParticleSystem::EmitFor(double span) {
    const double duration = settings.duration;
    // Bursts are taken in time order; settings filled in by hand may list them in any order.
    std::vector<ParticleBurst>& bursts = settings.bursts;
    auto earlier = [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; };
    if (!std::is_sorted(bursts.begin(), bursts.end(), earlier)) std::stable_sort(bursts.begin(), bursts.end(), earlier);
    for (;;) {
        const double room = settings.looping && duration > 0 ? duration - cycleTime : span;
        const double step = std::min(span, room);
        cycleTime += step;
        span -= step;
        // The `<=` lets a burst at time 0 fire on the first step and one at exactly `duration`
        // fire as the cycle ends. `nextBurst` keeps each burst to once per cycle.
        while (nextBurst < bursts.size() && bursts[nextBurst].time <= cycleTime) {
            Emit(bursts[nextBurst].count);
            ++nextBurst;
        }
        if (settings.rateOverTime > 0) {
            // The fraction is carried over so that low rates are not lost to rounding: at a rate
            // of 10 and steps of 0.25, the first step emits 2 and keeps 0.5, and the next emits 3.
            rateCarry += settings.rateOverTime * step;
            const int due = static_cast<int>(rateCarry);
            rateCarry -= due;
            Emit(due);
        }
        // A looping emitter that reaches the end of its cycle starts the next one.
        if (settings.looping && duration > 0 && cycleTime >= duration) {
            cycleTime -= duration;
            nextBurst = 0;
            if (span > 0) continue;
        }
        break;
    }
}

// Whatever exceeds the limit is dropped, not queued: with a limit of 100 and 95 alive, a burst of
// 20 gives 5.
void ParticleSystem::Emit(int count) {
    const int room = settings.maxParticles - static_cast<int>(particles.size());
    count = std::min(count, room);
    if (count <= 0) return;
    // Room for a full system once, rather than growing through every burst.
    if (particles.capacity() == 0) particles.reserve(static_cast<std::size_t>(std::min(settings.maxParticles, 1024)));
    const Transform& t = GetTransform();
    // The pose is read once, since the whole batch shares it.
    const Emitter emitter{t.WorldRotation(), t.Position(), t.EulerAngles().z};
    for (int i = 0; i < count; ++i) EmitOne(emitter);
}

// Looks depend on the order of the random draws: adding, removing or moving one changes the
// particles that follow for the same seed.
void ParticleSystem::EmitOne(const Emitter& emitter) {
    const ParticleSettings& s = settings;
    Vector2 offset{0, 0};
    Vector2 direction;
    switch (s.shape) {
        case ParticleShape::Point:
            direction = Direction(random.Range(0, 360));
            break;
        case ParticleShape::Circle: {
            const float angle = random.Range(0, 360);
            // sqrt keeps the points even over the disc's area.
            const float distance = s.emitFromEdge ? s.radius : s.radius * std::sqrt(random.Value());
            direction = Direction(angle);
            offset = direction * distance;
            break;
        }
        case ParticleShape::Cone: {
            if (s.radius > 0) offset = Direction(random.Range(0, 360)) * (s.radius * std::sqrt(random.Value()));
            // An angle of 90 with a spread of 30 gives directions from 75 to 105 degrees.
            direction = Direction(s.coneAngle + random.Range(-0.5f, 0.5f) * s.coneSpread);
            break;
        }
    }
    Particle p;
    // The floor keeps the division of age by lifetime in Draw away from zero.
    p.lifetime = std::max(1e-4f, s.lifetime.Pick(random));
    p.size = s.startSize.Pick(random);
    p.rotation = s.startRotation.Pick(random);
    p.angularVelocity = s.angularVelocity.Pick(random);
    p.color = s.startColors.empty()
                  ? Color::White()
                  : s.startColors[static_cast<std::size_t>(random.Index(static_cast<int>(s.startColors.size())))];
    const Vector2 velocity = direction * s.startSpeed.Pick(random);
    if (s.space == ParticleSpace::World) {
        // Into the world through the emitter's turn (a tilt out of the screen shortens what is seen).
        const Vector3 at = emitter.turn.Apply(Vector3(offset.x, offset.y, 0));
        const Vector3 v = emitter.turn.Apply(Vector3(velocity.x, velocity.y, 0));
        p.position = {emitter.origin.x + at.x, emitter.origin.y + at.y, emitter.origin.z};
        p.velocity = {v.x, v.y};
        // Turned with the emitter; a particle along its flight takes its turn from the flight.
        if (!s.alignToVelocity) p.rotation += emitter.angleZ;
    } else {
        // Kept in the emitter's own frame, so gravity, applied to this velocity, also turns with
        // the emitter.
        p.position = {offset.x, offset.y, 0};
        p.velocity = velocity;
    }
    particles.push_back(p);
}

Image* ParticleSystem::ResolveImage() {
    if (settings.sprite.empty()) return &SoftDot();
    const std::string key = settings.collection + '/' + settings.sprite;
    // Looks the sprite up only when the names change. A failed lookup is remembered as well, so
    // the warning is not repeated at every draw.
    if (key != resolvedFor) {
        resolvedFor = key;
        collection = SpriteCollection::Get(settings.collection);
        spriteId = collection ? collection->GetSpriteIdByName(settings.sprite) : -1;
        aspect = 1;
        if (collection && spriteId < 0) {
            Log::Warning("The particle system " + Name() + " has no sprite '" + settings.sprite + "' in '" +
                         settings.collection + "'");
        }
        if (const SpriteDefinition* def = collection ? collection->Sprite(spriteId) : nullptr) {
            // Height over width: a sprite 32 wide and 16 high has an aspect of 0.5, so a particle
            // of size 10 is drawn 10 by 5.
            if (def->size.x > 0) aspect = def->size.y / def->size.x;
        }
    }
    return collection && spriteId >= 0 ? collection->ImageOf(spriteId) : nullptr;
}

void ParticleSystem::Draw(Canvas& canvas) {
    if (particles.empty()) return;
    Image* image = ResolveImage();
    if (!image) return;
    const ParticleSettings& s = settings;
    const Transform& t = GetTransform();
    const bool local = s.space == ParticleSpace::Local;
    const Transform::Rotation turn = t.WorldRotation();
    const Vector3 origin = t.Position();
    // Zero for World particles, because EmitOne has already added the emitter's angle to their
    // rotation.
    const float turnZ = local ? t.EulerAngles().z : 0;
    const bool sized = !s.sizeOverLife.Empty();
    for (const Particle& p : particles) {
        // Stays below 1, since Simulate removes a particle as soon as its age reaches its
        // lifetime.
        const float life = p.age / p.lifetime;
        const Color tint = Multiply(p.color, s.colorOverLife.Evaluate(life));
        if (tint.a <= 0.004f) continue;
        const float size = p.size * (sized ? s.sizeOverLife.Evaluate(life) : 1.0f);
        if (size <= 0) continue;
        Vector3 at = p.position;
        Vector2 velocity = p.velocity;
        if (local) {
            const Vector3 offset = turn.Apply(p.position);
            at = {origin.x + offset.x, origin.y + offset.y, origin.z};
            const Vector3 v = turn.Apply(Vector3(p.velocity.x, p.velocity.y, 0));
            velocity = {v.x, v.y};
        }
        Vector2 extent{size, size * aspect};
        float angle = p.rotation + turnZ;
        if (s.alignToVelocity) {
            const float speed = velocity.Magnitude();
            // The velocity of a Local particle has been turned by now, so `turnZ` is left out
            // here. A particle that is almost still has no clear direction and keeps the angle
            // from above.
            if (speed > 1e-3f) angle = std::atan2(velocity.y, velocity.x) * Mathf::Rad2Deg + p.rotation;
            // Only x grows, as that side lies along the flight: size 16 at speed 200 with a
            // stretch of 0.05 becomes 26 long.
            extent.x += speed * s.speedStretch;
        }
        canvas.DrawImage(*image, at, extent, angle, tint);
    }
}

void ParticleSystem::ReportFields(Fields& f) const {
    f("playing", playing)("particles", ParticleCount())("time", PlaybackTime())("duration", settings.duration)(
        "looping", settings.looping)("sprite", settings.sprite)("useUnscaledTime", settings.useUnscaledTime);
}

}  // namespace engine
