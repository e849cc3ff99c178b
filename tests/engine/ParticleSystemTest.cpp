/*
 * Runs particle systems in a stepped world and checks their emission, ageing, motion, clocks,
 * randomness and finally their pixels. A test usually builds a one-burst effect, adjusts its
 * settings, calls Play and then steps frames, because Play only starts the cycle and the next step
 * emits. Particles are born at the end of a frame with age 0, so after n frames the first ones are
 * n - 1 frames old; most expected counts rest on that. The drawing tests add a small screen and
 * draw on demand, separately from stepping.
 */
#include "engine/ParticleSystem.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Gradient.h"
#include "engine/Graphics.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/SpriteCollection.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "support/SmallScreen.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {
namespace {

constexpr double kFrame = 0.05;

class ParticleSystemTest : public hamfall::testing::WorldTest {
protected:
    // A burst of `count` at the start of a short cycle that emits nothing else.
    ParticleSystem* MakeBurst(int count, float lifetime = 0.5f, Vector3 at = {100, 100, 0}) {
        World::BuildScope scope;  // as a template: the settings are in before it wakes
        GameObject* o = GameObject::Create("Effect");
        o->GetTransform().SetPosition(at);
        auto* ps = o->AddComponent<ParticleSystem>();
        // Off, so that a test can go on changing settings after this returns and start the effect
        // itself with Play.
        ps->settings.playOnAwake = false;
        // Two frames of kFrame, so the cycle has ended long before the default lifetime of 0.5 s
        // is over.
        ps->settings.duration = 0.1f;
        ps->settings.rateOverTime = 0;
        ps->settings.bursts = {{0, count}};
        ps->settings.lifetime = lifetime;
        return ps;
    }

    static void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) World::Get().Step(dt);
    }
};

TEST_F(ParticleSystemTest, ABurstEmitsExactlyItsCountOncePerPlay) {
    ParticleSystem* ps = MakeBurst(17);
    ps->settings.maxParticles = 100;
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 0) << "nothing before Play";
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 17);
    // 0.25 s after Play the 0.1 s cycle is over, but the particles, 0.2 s old, still have time to
    // live. That is why the system is alive without playing.
    Frames(4);
    EXPECT_EQ(ps->ParticleCount(), 17) << "a cycle bursts once";
    EXPECT_FALSE(ps->IsPlaying()) << "a cycle that does not loop ends";
    EXPECT_TRUE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, BurstsAreCappedByMaxParticles) {
    ParticleSystem* ps = MakeBurst(50);
    // The burst asks for 50, so the 30 beyond the limit are dropped.
    ps->settings.maxParticles = 20;
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 20);
}

TEST_F(ParticleSystemTest, ParticlesDieWhenTheirLifetimeIsOver) {
    // 0.475 lies midway between the ages 0.45 and 0.5 that whole frames reach, so rounding cannot
    // shift the frame of death.
    ParticleSystem* ps = MakeBurst(5, 0.475f);
    ps->Play();
    Frames(1);  // born at the end of this frame, age 0
    Frames(9);  // 0.45 s old
    EXPECT_EQ(ps->ParticleCount(), 5);
    Frames(1);  // 0.5 s
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

// One choice of clock and time scale, and whether the particles should move on under it.
struct ClockCase {
    const char* name;
    bool unscaled;
    float timeScale;
    bool advances;
};

// WithParamInterface adds the cases to the existing fixture, so MakeBurst and Frames stay usable
// here.
class ParticleClockTest : public ParticleSystemTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ParticleClockTest, AdvancesByTheClockItIsSetTo) {
    ParticleSystem* ps = MakeBurst(3, 0.2f);
    ps->settings.useUnscaledTime = GetParam().unscaled;
    ps->Play();
    Time::SetTimeScale(GetParam().timeScale);
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), GetParam().advances ? 3 : 0);
    // Half a second on, far more than the 0.2 s lifetime, so particles that did age must be gone.
    Frames(10);
    EXPECT_EQ(ps->ParticleCount(), 0) << (GetParam().advances ? "they lived their lives" : "never emitted");
    // The cycle ends only if its clock runs, so playing is expected exactly where advancing is
    // not.
    EXPECT_EQ(ps->IsPlaying(), !GetParam().advances) << "a frozen system still waits to emit";
}

INSTANTIATE_TEST_SUITE_P(Clocks, ParticleClockTest,
                         ::testing::Values(ClockCase{"ScaledRunning", false, 1, true},
                                           ClockCase{"ScaledPaused", false, 0, false},
                                           ClockCase{"UnscaledPaused", true, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleSystemTest, PausedScaledParticlesStandStill) {
    ParticleSystem* ps = MakeBurst(4, 1);
    ps->settings.startSpeed = 200;
    ps->Play();
    Frames(2);
    // Copied, because the particle itself may change in the frames that follow.
    const Vector3 before = ps->Particles()[0].position;
    Time::SetTimeScale(0);
    Frames(5);
    EXPECT_EQ(ps->Particles()[0].position, before);
    // Born in the first frame and aged by the second, it is one frame old and stays so through the
    // five frozen ones.
    EXPECT_FLOAT_EQ(ps->Particles()[0].age, static_cast<float>(kFrame));
}

TEST_F(ParticleSystemTest, StopEndsEmissionButLetsTheLivingFinish) {
    GameObject* o = GameObject::Create("Stream");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->settings.looping = true;
    ps->settings.rateOverTime = 40;
    ps->settings.lifetime = 0.475f;
    // Built outside a BuildScope, the component wakes as it is added, so it is already playing
    // when the settings above are made.
    ASSERT_TRUE(ps->IsPlaying()) << "plays on awake";
    Frames(10);  // 0.5 s at 40 a second, two a frame
    // The first pair is 0.45 s old here, just short of its 0.475 s, so none of the twenty has died
    // yet.
    EXPECT_EQ(ps->ParticleCount(), 20);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 18) << "the oldest died, no new ones came";
    // The last pair was born in frame 10; by frame 20 it is 0.5 s old and gone.
    Frames(9);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ClearRemovesTheLivingAtOnce) {
    // With a lifetime of 5 s nothing dies by itself here, so an empty system can only be the work
    // of Clear.
    ParticleSystem* ps = MakeBurst(6, 5);
    ps->Play();
    Frames(1);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    // Emit adds its particles at once; no frame has to pass before they are counted.
    ps->Emit(3);
    EXPECT_EQ(ps->ParticleCount(), 3) << "Emit works without playing";
}

TEST_F(ParticleSystemTest, ALoopingEmitterBurstsEveryCycleAndKeepsItsRate) {
    GameObject* o = GameObject::Create("Loop");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->settings.playOnAwake = false;
    ps->settings.looping = true;
    ps->settings.duration = 0.5f;
    ps->settings.rateOverTime = 10;
    // Placed in the middle of the cycle, so that the burst does not fall on the seam where one
    // cycle ends and the next begins.
    ps->settings.bursts = {{0.25f, 4}};
    // The long lifetime and the high limit below keep every particle, so the final count is the
    // total emitted.
    ps->settings.lifetime = 100;
    ps->settings.maxParticles = 1000;
    ps->Play();
    Frames(40);  // 2 s: four cycles
    // Four bursts of 4 make 16, and 2 s at 10 a second add 20, which gives 36.
    EXPECT_EQ(ps->ParticleCount(), 4 * 4 + 20);
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, StartDelayHoldsEmissionBack) {
    ParticleSystem* ps = MakeBurst(5, 1);
    ps->settings.startDelay = 0.3f;
    ps->Play();
    // 0.25 s is still inside the delay of 0.3 s; the two frames after it reach 0.35 s.
    Frames(5);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsAlive()) << "waiting counts as alive";
    Frames(2);
    EXPECT_EQ(ps->ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, GravityAndDragBendAndSlowTheFlight) {
    ParticleSystem* ps = MakeBurst(1, 10, {0, 0, 0});
    ps->settings.shape = ParticleShape::Cone;
    ps->settings.coneAngle = 0;  // straight along +x
    ps->settings.coneSpread = 0;
    ps->settings.startSpeed = 100;
    ps->settings.gravity = 50;
    ps->Play();
    Frames(1);
    // The frame before only gave birth to the particle at age 0. Simulate then moves it on by one
    // whole second, so the expected values are those at t = 1.
    ps->Simulate(1);
    const ParticleSystem::Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.velocity.x, 100, 1e-3f);
    // Gravity is a positive number that pulls down: 50 units per second squared for one second
    // give -50.
    EXPECT_NEAR(p.velocity.y, -50, 1e-3f);
    EXPECT_NEAR(p.position.x, 100, 1e-3f);

    ParticleSystem* slowed = MakeBurst(1, 10, {0, 0, 0});
    slowed->settings.shape = ParticleShape::Cone;
    // Angles count anticlockwise from +x, so 90 is straight up and the speed sits in y.
    slowed->settings.coneAngle = 90;
    slowed->settings.coneSpread = 0;
    slowed->settings.startSpeed = 100;
    slowed->settings.drag = 1;
    slowed->Play();
    Frames(1);
    slowed->Simulate(1);
    // Drag is an exponential decay: after one second at 1 the speed is 100 / e, about 36.8.
    EXPECT_NEAR(slowed->Particles()[0].velocity.y, 100 * std::exp(-1.0f), 1e-2f);
    EXPECT_NEAR(slowed->Particles()[0].velocity.x, 0, 1e-3f);
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimTheNewborn) {
    ParticleSystem* ring = MakeBurst(40, 10, {500, 500, 0});
    ring->settings.shape = ParticleShape::Circle;
    ring->settings.radius = 30;
    // Puts every particle on the rim instead of anywhere inside, which is why the distance can be
    // compared with the radius itself.
    ring->settings.emitFromEdge = true;
    ring->settings.startSpeed = 10;
    ring->Play();
    Frames(1);
    for (const ParticleSystem::Particle& p : ring->Particles()) {
        // The offset from the centre has length 30, so its product with the velocity divided by 30
        // is the outward part of the speed. That part equals the full 10 only if there is no
        // sideways motion.
        const float dx = p.position.x - 500, dy = p.position.y - 500;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 30, 1e-3f);
        // Outwards: the velocity points the way the particle sits from the centre.
        EXPECT_NEAR((dx * p.velocity.x + dy * p.velocity.y) / 30, 10, 1e-3f);
    }

    ParticleSystem* cone = MakeBurst(40, 10, {0, 0, 0});
    cone->settings.shape = ParticleShape::Cone;
    cone->settings.coneAngle = 90;
    // The spread is the full width of the cone, half to each side: 90 - 30 = 60 up to 90 + 30 =
    // 120.
    cone->settings.coneSpread = 60;
    cone->Play();
    Frames(1);
    for (const ParticleSystem::Particle& p : cone->Particles()) {
        // Turns atan2's radians into degrees, the unit of the cone settings.
        const float angle = std::atan2(p.velocity.y, p.velocity.x) * 57.2957795f;
        EXPECT_GE(angle, 60 - 1e-3f);
        EXPECT_LE(angle, 120 + 1e-3f);
    }
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindLocalOnesFollow) {
    ParticleSystem* world = MakeBurst(3, 10, {100, 100, 0});
    world->settings.startSpeed = 0;
    ParticleSystem* local = MakeBurst(3, 10, {100, 100, 0});
    local->settings.startSpeed = 0;
    local->settings.space = ParticleSpace::Local;
    world->Play();
    local->Play();
    Frames(1);
    // Both emitters move after their particles are born, so the next frame shows which kind is
    // tied to its emitter.
    world->GetTransform().SetPosition({400, 100, 0});
    local->GetTransform().SetPosition({400, 100, 0});
    Frames(1);
    EXPECT_EQ(world->Particles()[0].position, Vector3(100, 100, 0)) << "world particles keep their world place";
    // A local particle's stored position is relative to the emitter, so it reads zero although the
    // emitter stands at (400, 100).
    EXPECT_EQ(local->Particles()[0].position, Vector3(0, 0, 0)) << "local particles keep their place on the emitter";
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysAgain) {
    GameObject* o = GameObject::Create("Effect");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->settings.rateOverTime = 0;
    ps->settings.bursts = {{0, 5}};
    // Long enough that particles kept through the switching off would still be there and make the
    // second count 10 instead of 5.
    ps->settings.lifetime = 10;
    Frames(1);
    ASSERT_EQ(ps->ParticleCount(), 5);
    o->SetActive(false);
    EXPECT_FALSE(ps->IsAlive());
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 5) << "play on awake plays each time it is switched on";
}

TEST_F(ParticleSystemTest, EffectsNeverDrawFromTheGamesRandomSource) {
    // Queues three known values in the game's source; one draw from it by an effect would shorten
    // the queue.
    Random::Script({0.25f, 0.5f, 0.75f});
    ParticleSystem* ps = MakeBurst(50, 1);
    ps->settings.shape = ParticleShape::Circle;
    ps->settings.radius = 10;
    // A circle, a size range and two colours give the effect several reasons to draw random
    // numbers, so the test really puts the separation to work.
    ps->settings.startSize = {1, 5};
    ps->settings.startColors = {Color::White(), Color::Black()};
    ps->Play();
    Frames(3);
    EXPECT_EQ(Random::ScriptedLeft(), 3u);
    // The first scripted value is still the next one out.
    EXPECT_FLOAT_EQ(Random::Value(), 0.25f);
}

TEST_F(ParticleSystemTest, TheSameSeedsGiveTheSameParticles) {
    auto run = [this] {
        // Restarts the seeds before each system is made, so both runs begin from the same random
        // state.
        ParticleRandom::ResetSeeds();
        ParticleSystem* ps = MakeBurst(10, 1);
        ps->settings.startSpeed = {50, 500};
        ps->Play();
        // Speed shows in the positions only from the second frame, as the first one merely emits.
        Frames(2);
        // Returned by value, so the first result stays as it was while the second run steps the
        // same world.
        return ps->Particles();
    };
    const auto first = run();
    const auto second = run();
    // Must hold before the loop, which uses the first size to index both lists.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].position, second[i].position);
}

// What ends up in the pixels: a 200 × 150 screen showing world units 0..200 × 0..150.
class ParticleDrawTest : public ParticleSystemTest {
protected:
    using Rgb = hamfall::testing::SmallScreen::Rgb;

    void SetUp() override {
        ParticleSystemTest::SetUp();
        // Opened after the base fixture's SetUp and closed before its TearDown.
        screen = std::make_unique<hamfall::testing::SmallScreen>();
        ASSERT_TRUE(screen->Opened());
    }
    void TearDown() override {
        screen.reset();
        ParticleSystemTest::TearDown();
    }

    // One still particle of `size` at `at`.
    ParticleSystem* Still(Vector3 at, float size, Color color) {
        ParticleSystem* ps = MakeBurst(1, 10, at);
        ps->settings.startSpeed = 0;
        ps->settings.startSize = size;
        ps->settings.startColors = {color};
        // Nothing is emitted until the next frame, so callers may still change settings on the
        // returned system.
        ps->Play();
        return ps;
    }

    void Draw() { screen->Draw(); }
    Rgb At(float x, float y) const { return screen->At(x, y); }

    std::unique_ptr<hamfall::testing::SmallScreen> screen;
};

TEST_F(ParticleDrawTest, DotsAreDrawnTintedWhereTheParticlesAre) {
    Still({50, 50, 0}, 30, Color(1, 0, 0, 1));
    ParticleSystem* faded = Still({150, 100, 0}, 30, Color(0, 0, 1, 1));
    // The life colour multiplies the start colour, so alpha 0 hides the blue dot and the white
    // background shows.
    faded->settings.colorOverLife = Gradient::Constant({1, 1, 1, 0});
    Frames(1);
    Draw();
    EXPECT_EQ(At(50, 50), (Rgb{255, 0, 0})) << "a solid core";
    EXPECT_EQ(At(150, 100), (Rgb{255, 255, 255})) << "fully faded";
    // 30 above the centre, while a dot of size 30 reaches only 15.
    EXPECT_EQ(At(50, 80), (Rgb{255, 255, 255})) << "outside the dot";
}

TEST_F(ParticleDrawTest, SpritesKeepTheirProportionsAndTurnWithTheirFlight) {
    ParticleSystem* bar = Still({100, 75, 0}, 100, Color::White());
    // With a sprite, the size sets the drawn width and the height follows from the image: 100 × 50
    // / 200 = 25. The bar then covers x 50 to 150 and y 62.5 to 87.5, so y = 95 is background.
    bar->settings.collection = "testsprites";
    bar->settings.sprite = "wide_bar";  // 200 × 50: green left half, yellow right half
    Frames(1);
    Draw();
    EXPECT_EQ(At(70, 75), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(130, 75), (Rgb{255, 255, 0}));
    EXPECT_EQ(At(100, 95), (Rgb{255, 255, 255})) << "100 wide is 25 high";

    // Flying left, it turns round: the halves swap.
    bar->Clear();
    bar->settings.alignToVelocity = true;
    bar->settings.shape = ParticleShape::Cone;
    bar->settings.coneAngle = 180;
    bar->settings.coneSpread = 0;
    // Just enough speed to give a direction to align to, without visibly moving the bar.
    bar->settings.startSpeed = 0.01f;
    // Emitted directly and drawn without a step, so the new particle is still at the emitter's
    // place.
    bar->Emit(1);
    Draw();
    EXPECT_EQ(At(70, 75), (Rgb{255, 255, 0}));
    EXPECT_EQ(At(130, 75), (Rgb{0, 255, 0}));
}

TEST_F(ParticleDrawTest, LocalParticlesAreDrawnWithTheirEmitter) {
    ParticleSystem* ps = Still({40, 40, 0}, 30, Color(0, 0, 1, 1));
    ps->settings.space = ParticleSpace::Local;
    Frames(1);
    ps->GetTransform().SetPosition({160, 110, 0});
    // No frame runs between the move and this, so drawing itself must apply the emitter's current
    // position.
    Draw();
    EXPECT_EQ(At(160, 110), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(40, 40), (Rgb{255, 255, 255}));
}

}  // namespace
}  // namespace engine
