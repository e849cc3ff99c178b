// One fixed step of a busy play scene through the physics layer, against the same Box2D world
// built and stepped with raw Box2D calls.
//
// The scene: 40 formations, each four rising balloons (trigger circles) on strings to two
// platforms that carry three pigs on breakable fixed joints, plus 50 arrows (small fast trigger
// bodies) flying through them. Both loops do the game's own per-step work alike: the balloons'
// climb is imposed on their velocity and arrows that leave the view come back on the other side.
#include "engine/BoxCollider.h"
#include "engine/ConfigurableJoint.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace engine;

constexpr int kFormations = 40;
constexpr int kArrows = 50;
constexpr float kClimb = 60;          // units per second
constexpr float kArrowSpeed = 4000;   // units per second
constexpr int kRebuildEvery = 1500;   // steps: the formations have climbed out of the view by then
constexpr float kBreakForce = 20000;  // kg × units/s²

// Centre offset from the formation's origin and full width and height, in units; RawBox halves the
// sizes because Box2D takes half extents.
struct Box {
    float x, y, w, h;
};

// The parts of one formation, relative to its origin: its balloons overlap one another, as the
// game's do, but not those of the next formation.
constexpr Box kPlatforms[2] = {{-55, 0, 100, 20}, {55, 0, 100, 20}};
// Each pig's underside starts at 31 - 20 = 11, one unit above the platform top at 10, so no pig
// begins inside its platform. The first two stand over the left platform, the third over the
// right.
constexpr Box kPigs[3] = {{-78, 31, 40, 40}, {-32, 31, 40, 40}, {55, 31, 40, 40}};
constexpr float kBalloonX[4] = {-75, -25, 25, 75};
// Neighbouring balloons sit about 58 units apart against a diameter of 90, so they overlap. The
// outer edge at 75 + 45 = 120 stays clear of the next column's first balloon, whose edge is at 256
// - 120 = 136.
constexpr float kBalloonY[4] = {230, 260, 260, 230};
constexpr int kBalloonPlatform[4] = {0, 0, 1, 1};
constexpr float kBalloonRadius = 45;

// Fills rows of eight from the bottom left: formation 11 is column 3 of row 1, at x 128 + 768 =
// 896 and y 150 + 320 = 470.
Vector3 FormationOrigin(int i) {
    return {128.0f + 256.0f * static_cast<float>(i % 8), 150.0f + 320.0f * static_cast<float>(i / 8), 0};
}

// Arrows cross the view at assorted angles, starting spread along it.
Vector3 ArrowStart(int i) {
    return {-100.0f + 45.0f * static_cast<float>(i), 100.0f + 31.0f * static_cast<float>(i % 50), 1};
}
// Seven headings from -0.4 to 0.4 radians, with odd arrows turned by half a circle so that traffic
// runs both ways. Arrow 3 gets 0 plus pi and flies straight left; the speed is the same for all.
Vector3 ArrowVelocity(int i) {
    const float a = -0.4f + 0.8f * static_cast<float>(i % 7) / 6.0f + (i % 2 ? 3.14159265f : 0.0f);
    return {kArrowSpeed * std::cos(a), kArrowSpeed * std::sin(a), 0};
}

// The view the arrows stay in; one that leaves comes back on the other side.
bool Wrap(float& x, float& y) {
    bool moved = false;
    // Each shift equals the full span between the two limits (2250 + 200 = 2450), so the overshoot
    // is kept and the next test doesn't undo it: -210 becomes 2240, still under 2250.
    if (x < -200) x += 2450, moved = true;
    if (x > 2250) x -= 2450, moved = true;
    if (y < -200) y += 2000, moved = true;
    if (y > 1800) y -= 2000, moved = true;
    return moved;
}

// ---- through the layer --------------------------------------------------------------------------

struct LayerScene {
    // Borrowed pointers into the engine's world. They go stale when BuildLayerScene resets it, so
    // the whole struct has to be replaced at each rebuild.
    std::vector<Rigidbody*> balloons;
    std::vector<Rigidbody*> arrows;
};

// Serves platforms, pigs and arrows alike. The box's offset is added to the given position, so
// arrows pass a zero offset and their own start point.
Rigidbody* LayerBox(const Box& b, Vector3 at, float mass, bool trigger) {
    GameObject* o = GameObject::Create("Part");
    o->GetTransform().SetPosition({at.x + b.x, at.y + b.y, at.z});
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize({b.w, b.h, 100});
    c->SetTrigger(trigger);
    Rigidbody* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
}

LayerScene BuildLayerScene() {
    World::Reset();
    Physics::Init();
    LayerScene s;
    for (int f = 0; f < kFormations; ++f) {
        const Vector3 o = FormationOrigin(f);
        Rigidbody* platforms[2];
        for (int p = 0; p < 2; ++p) platforms[p] = LayerBox(kPlatforms[p], o, 2, false);
        for (int p = 0; p < 3; ++p) {
            Rigidbody* pig = LayerBox(kPigs[p], o, 1, false);
            auto* joint = pig->GetGameObject().AddComponent<FixedJoint>();
            // Pigs 0 and 1 are fixed to the left platform and pig 2 to the right, matching where
            // kPigs places them.
            joint->SetConnectedBody(platforms[p < 2 ? 0 : 1]);
            joint->SetBreakForce(kBreakForce);
        }
        for (int b = 0; b < 4; ++b) {
            GameObject* balloon = GameObject::Create("Balloon");
            balloon->GetTransform().SetPosition({o.x + kBalloonX[b], o.y + kBalloonY[b], 0});
            auto* circle = balloon->AddComponent<SphereCollider>();
            circle->SetRadius(kBalloonRadius);
            circle->SetTrigger(true);
            Rigidbody* rb = balloon->AddComponent<Rigidbody>();
            rb->SetMass(0.5f);
            rb->SetUseGravity(false);
            Rigidbody* platform = platforms[kBalloonPlatform[b]];
            const Vector3 end = platform->GetTransform().Position();
            // The limit is the starting distance to the platform's centre, so every string begins
            // just taut: the first balloon is 20 across and 230 up from its platform, about 231
            // units. A balloon may come nearer but not go further.
            const float length = Vector3::Distance(balloon->GetTransform().Position(), end);
            auto* string = balloon->AddComponent<ConfigurableJoint>();
            string->SetConnectedAnchor({0, 0, 0});
            string->SetConnectedBody(platform);
            string->SetLinearMotion(JointMotion::Limited);
            string->SetLinearLimit(length);
            s.balloons.push_back(rb);
        }
        // The two platforms hang together too.
        auto* link = platforms[0]->GetGameObject().AddComponent<ConfigurableJoint>();
        link->SetConnectedAnchor({0, 0, 0});
        link->SetConnectedBody(platforms[1]);
        link->SetLinearMotion(JointMotion::Limited);
        // The platform centres start at -55 and 55, so this link is taut from the start as well.
        link->SetLinearLimit(110);
    }
    for (int i = 0; i < kArrows; ++i) {
        Rigidbody* arrow = LayerBox({0, 0, 60, 8}, ArrowStart(i), 0.1f, true);
        arrow->SetUseGravity(false);
        arrow->SetCollisionDetection(CollisionDetectionMode::Continuous);
        const Vector3 v = ArrowVelocity(i);
        arrow->SetVelocity(v);
        arrow->GetTransform().SetEulerAngles({0, 0, std::atan2(v.y, v.x) * 57.2957795f});
        s.arrows.push_back(arrow);
    }
    Physics::Simulate();  // everything made
    return s;
}

void LayerGameWork(const LayerScene& s) {
    // Only the vertical speed is imposed. The sideways speed is kept, so the balloons still sway
    // as their strings pull them.
    for (Rigidbody* b : s.balloons) b->SetVelocity({b->Velocity().x, kClimb, 0});
    for (Rigidbody* a : s.arrows) {
        Transform& t = a->GetTransform();
        Vector3 p = t.LocalPosition();
        // Written back only after a wrap, which leaves the movement of the other arrows to the
        // physics step.
        if (Wrap(p.x, p.y)) t.SetLocalPosition(p);
    }
}

void BM_PhysicsLayerStep(benchmark::State& state) {
    LayerScene scene = BuildLayerScene();
    int steps = 0;
    for (auto _ : state) {
        if (++steps % kRebuildEvery == 0) {
            state.PauseTiming();
            // Building is untimed and includes one step of its own, so the cost of making the
            // bodies stays out of the figures.
            scene = BuildLayerScene();
            state.ResumeTiming();
        }
        LayerGameWork(scene);
        Physics::Simulate();
    }
    // Read before the reset below, while the scene still exists.
    const Physics::Stats stats = Physics::GetStats();
    state.counters["bodies"] = static_cast<double>(stats.bodies);
    state.counters["joints"] = static_cast<double>(stats.joints);
    World::Reset();
}
BENCHMARK(BM_PhysicsLayerStep)->Unit(benchmark::kMicrosecond);

// ---- raw Box2D ----------------------------------------------------------------------------------

constexpr float kM = 0.01f;  // metres per unit, as the layer scales

struct RawScene {
    // Owns every body and joint in it, so replacing the scene frees the old ones and the pointers
    // below need no clean-up.
    std::unique_ptr<b2World> world;
    std::vector<b2Body*> balloons;
    std::vector<b2Body*> arrows;
};

b2Body* RawBox(b2World& w, const Box& b, Vector3 at, float mass, bool trigger, float angle = 0) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set((at.x + b.x) * kM, (at.y + b.y) * kM);
    def.angle = angle;
    b2Body* body = w.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(b.w * kM / 2, b.h * kM / 2);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1;
    fd.friction = 0.6f;
    fd.isSensor = trigger;
    body->CreateFixture(&fd);
    b2MassData md;
    body->GetMassData(&md);
    // Density 1 gives a provisional mass and inertia, which are then scaled to the wanted mass. A
    // platform of 1 by 0.2 m comes out at 0.2 kg, so a mass of 2 multiplies the inertia by 10.
    // This must come before md.mass is overwritten, or the ratio would be 1.
    md.I *= mass / md.mass;
    md.mass = mass;
    body->SetMassData(&md);
    return body;
}

b2Joint* RawString(b2World& w, b2Body* a, b2Body* b, float length) {
    b2DistanceJointDef d;
    d.bodyA = a;
    d.bodyB = b;
    d.maxLength = length * kM;
    d.length = d.maxLength;
    // With no stiffness and a minimum of zero, only the maximum length holds, so the joint acts as
    // a slack rope between the body centres; a minimum equal to the maximum would make it a rigid
    // rod.
    d.minLength = 0;
    d.stiffness = 0;
    d.damping = 0;
    return w.CreateJoint(&d);
}

RawScene BuildRawScene() {
    RawScene s;
    s.world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    b2World& w = *s.world;
    for (int f = 0; f < kFormations; ++f) {
        const Vector3 o = FormationOrigin(f);
        b2Body* platforms[2];
        for (int p = 0; p < 2; ++p) platforms[p] = RawBox(w, kPlatforms[p], o, 2, false);
        for (int p = 0; p < 3; ++p) {
            b2Body* pig = RawBox(w, kPigs[p], o, 1, false);
            b2WeldJointDef weld;
            // Takes the relative pose from where the bodies are now, so both must already be in
            // place. Box2D welds don't break by themselves, so kBreakForce has no part here.
            weld.Initialize(pig, platforms[p < 2 ? 0 : 1], pig->GetPosition());
            w.CreateJoint(&weld);
        }
        for (int b = 0; b < 4; ++b) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set((o.x + kBalloonX[b]) * kM, (o.y + kBalloonY[b]) * kM);
            def.gravityScale = 0;
            b2Body* balloon = w.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = kBalloonRadius * kM;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = 1;
            fd.isSensor = true;
            balloon->CreateFixture(&fd);
            b2MassData md;
            balloon->GetMassData(&md);
            md.I *= 0.5f / md.mass;
            md.mass = 0.5f;
            balloon->SetMassData(&md);
            b2Body* platform = platforms[kBalloonPlatform[b]];
            // Body positions are in metres, and RawString expects units and scales them again,
            // hence the division.
            RawString(w, balloon, platform, (balloon->GetPosition() - platform->GetPosition()).Length() / kM);
            s.balloons.push_back(balloon);
        }
        RawString(w, platforms[0], platforms[1], 110);
    }
    for (int i = 0; i < kArrows; ++i) {
        const Vector3 v = ArrowVelocity(i);
        b2Body* arrow = RawBox(w, {0, 0, 60, 8}, ArrowStart(i), 0.1f, true, std::atan2(v.y, v.x));
        arrow->SetGravityScale(0);
        arrow->SetBullet(true);
        arrow->SetLinearVelocity({v.x * kM, v.y * kM});
        s.arrows.push_back(arrow);
    }
    // Matches the layer scene's first untimed step, so both loops start timing from the same
    // point.
    s.world->Step(Time::kFixedStep, 8, 3);
    return s;
}

void RawGameWork(const RawScene& s) {
    for (b2Body* b : s.balloons) b->SetLinearVelocity({b->GetLinearVelocity().x, kClimb * kM});
    for (b2Body* a : s.arrows) {
        b2Vec2 p = a->GetPosition();
        float x = p.x / kM, y = p.y / kM;
        // Wrap works in units, so the position is converted there and back. Arrows that stay in
        // view are not written, which also spares them the rounding.
        if (Wrap(x, y)) a->SetTransform({x * kM, y * kM}, a->GetAngle());
    }
}

void BM_PhysicsRawBox2DStep(benchmark::State& state) {
    RawScene scene = BuildRawScene();
    int steps = 0;
    for (auto _ : state) {
        if (++steps % kRebuildEvery == 0) {
            state.PauseTiming();
            scene = BuildRawScene();
            state.ResumeTiming();
        }
        RawGameWork(scene);
        scene.world->Step(Time::kFixedStep, 8, 3);
    }
    // Nothing is removed here, so the counts are fixed: 40 × 9 + 50 = 410 bodies and 40 × 8 = 320
    // joints.
    state.counters["bodies"] = static_cast<double>(scene.world->GetBodyCount());
    state.counters["joints"] = static_cast<double>(scene.world->GetJointCount());
}
BENCHMARK(BM_PhysicsRawBox2DStep)->Unit(benchmark::kMicrosecond);

}  // namespace
