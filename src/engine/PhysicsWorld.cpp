/*
 * Mirrors rigid bodies, colliders and joints into a Box2D world and carries poses both ways once
 * per fixed step. Additions wait in queues that Step works off, bodies before colliders before
 * joints, while removals act at once. Step then runs Box2D, writes the poses back, adds its own
 * trigger tests, breaks overloaded joints and calls the components last. Components and body
 * records point at each other, so the paths that destroy one side also clear the other. Lengths
 * are world units outside Box2D and metres inside it.
 */
#include "engine/PhysicsWorld.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Joint.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsPose.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

// Multiplies a length on its way into Box2D: 250 units become 2.5 metres.
constexpr float kToMetres = 1.0f / Physics::kUnitsPerMetre;
constexpr float kToUnits = Physics::kUnitsPerMetre;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A transform within this of where the last exchange left it has not been moved by code: the
// values only went through the body's floats and back.
constexpr float kPositionSlack = 0.01f;  // units
constexpr float kAngleSlack = 0.01f;     // degrees
constexpr float kFriction = 0.6f;
// A body with no shape to take its inertia from turns like a disc this wide (units).
constexpr float kBareBodyRadius = 10;
// Box2D merges polygon corners closer than this and needs some area (units, units²).
constexpr float kWeldDistance = 0.5f;
constexpr float kMinimumArea = 1.0f;
// In units; a circle with a smaller radius gets no fixture, so its collider counts as empty.
constexpr float kMinimumRadius = 0.05f;
// A swept body that turned more than this in a step (radians) is tested where it ends as well.
constexpr float kTurnedInStep = 0.02f;

// The one simulation, made by the first Get. StepHook and Existing read it without creating it.
PhysicsWorld* current = nullptr;

// A plain function rather than a lambda, so that Hooked can recognise it by its address.
void StepHook() {
    if (current) current->Step();
}

bool Hooked() {
    // target gives nullptr when the hook is empty or holds another kind of callable, which also
    // counts as not hooked.
    const auto* f = World::Get().physicsStep.target<void (*)()>();
    return f && *f == &StepHook;
}

// Reads back the address CreateFixtures stored in the fixture's user data.
Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
// BuildJoint stores the component's address after the Box2D joint is made; user data still at zero
// reads as nullptr, which the callers test for.
Joint* JointOf(b2Joint* j) { return reinterpret_cast<Joint*>(j->GetUserData().pointer); }

// Order-free, so an ignored pair is found whichever collider comes first: serials 9 and 4 both put
// 4 in the high half and 9 in the low.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

b2Vec2 ToMetres(float x, float y) { return {x * kToMetres, y * kToMetres}; }

// Leaves z out, because SyncIn compares it separately. Angles are compared around the circle:
// 359.995 and 0 differ by 0.005 and count as unmoved.
bool Moved(const PhysicsPose& now, const PhysicsPose& before) {
    return std::fabs(now.position.x - before.position.x) > kPositionSlack ||
           std::fabs(now.position.y - before.position.y) > kPositionSlack ||
           PhysicsPose::AngleBetween(now.angle, before.angle) > kAngleSlack;
}

// Exact, with no slack: the simulation writes positions and angles back to transforms but no
// scale, so a difference here is not its rounding.
bool SameScale(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Whether a joint between the two bodies keeps them from touching.
bool JointedWithoutCollision(const b2Body* a, const b2Body* b) {
    // Box2D applies this rule to the pairs it makes itself; LayerPass needs it for the pairs it
    // tests on its own.
    for (const b2JointEdge* e = a->GetJointList(); e; e = e->next)
        if (e->other == b && !e->joint->GetCollideConnected()) return true;
    return false;
}

// Corners closer than Box2D would keep are merged; a piece with too little area is dropped.
int CleanPolygon(b2Vec2* v, int count) {
    const float weld = kWeldDistance * kToMetres;
    // Corners are compacted in place and the first of a close group stays. A box 0.3 units wide
    // and 20 long keeps two corners and is dropped below.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        bool near = false;
        for (int j = 0; j < n; ++j) near = near || b2DistanceSquared(v[i], v[j]) < weld * weld;
        if (!near) v[n++] = v[i];
    }
    if (n < 3) return 0;
    // The cross products add up to twice the signed area; the sign depends on the winding, hence
    // the fabs. A 2 by 1 unit box gives 0.0002 m² against a minimum of 0.0001 m².
    float area = 0;
    for (int i = 0; i < n; ++i) area += b2Cross(v[i], v[(i + 1) % n]);
    return std::fabs(area) * 0.5f >= kMinimumArea * kToMetres * kToMetres ? n : 0;
}

// Collects the fixtures a tree query reports. It appends to a vector it does not own, so the
// caller clears that vector before a new query and keeps it alive during it.
class FixtureCollector : public b2QueryCallback {
public:
    explicit FixtureCollector(std::vector<b2Fixture*>& out) : out(out) {}
    bool ReportFixture(b2Fixture* f) override {
        out.push_back(f);
        // True asks Box2D to go on with the query; false would stop it at the first fixture.
        return true;
    }

private:
    std::vector<b2Fixture*>& out;
};

}  // namespace

// ---- Box2D's callbacks ------------------------------------------------------------------------

class PhysicsWorld::Callbacks : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    explicit Callbacks(PhysicsWorld& w) : w(w) {}

    // Only contacts with a trigger are reported; solid ones just push.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) return;
        Collider* a = ColliderOf(fa);
        Collider* b = ColliderOf(fb);
        if (a && b) w.contacts.Box2DBegan(*a, *b);
    }
    // Not filtered by sensors: a collider switched from trigger to solid ends as a solid.
    void EndContact(b2Contact* contact) override {
        const Collider* a = ColliderOf(contact->GetFixtureA());
        const Collider* b = ColliderOf(contact->GetFixtureB());
        // Ends reported inside Box2D's step are real separations. Those outside it come from
        // changes made by this class, and transientEnds tells whether the contact is expected
        // back.
        if (a && b) w.contacts.Box2DEnded(*a, *b, !w.stepping && w.transientEnds);
    }
    // Replaces Box2D's default filter, so category and mask bits play no part; depth ranges and
    // ignored pairs decide. A fixture without a collider is let through.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider* a = ColliderOf(fa);
        const Collider* b = ColliderOf(fb);
        return !a || !b || w.ShouldCollide(*a, *b);
    }
    // The layer takes joints and fixtures out before their bodies; these are the safety net.
    void SayGoodbye(b2Joint* joint) override {
        if (Joint* j = JointOf(joint)) {
            // Box2D is freeing this joint by itself, so the pointer has to go or DestroyJointParts
            // would destroy it a second time.
            if (j->joint == joint) j->joint = nullptr;
            if (j->secondary == joint) j->secondary = nullptr;
            std::erase(w.joints, j);
        }
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider* c = ColliderOf(fixture)) std::erase(c->fixtures, fixture);
    }

private:
    PhysicsWorld& w;
};

// ---- the simulation's life --------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Get() {
    // Never deleted, like the world it serves: components may leave during the process's exit.
    if (!current) current = new PhysicsWorld;
    // Checked on each call, because the hook lives in the World and can vanish with it. A
    // simulation that still has live components is hooked up again with its contents kept.
    if (!Hooked()) {
        // A world reset took the hook away: with nothing left in it, the simulation starts over.
        if (!current->Live()) current->Reset();
        World::Get().physicsStep = &StepHook;
    }
    return *current;
}

// Returns nullptr before the first Get, so a caller can ask a question without starting a
// simulation.
PhysicsWorld* PhysicsWorld::Existing() { return current; }

PhysicsWorld::PhysicsWorld() { Reset(); }

// liveComponents counts the components between their Add and Remove calls. While it is above zero,
// or a body is left, Get must not reset.
bool PhysicsWorld::Live() const { return liveComponents > 0 || !bodies.empty(); }

// Drops the records without clearing the pointers components hold to them, such as a collider's
// body. It therefore relies on nothing being live, which holds in the constructor and is checked
// by Get.
void PhysicsWorld::Reset() {
    bodies.clear();
    order.clear();
    staticBodies.clear();
    joints.clear();
    bodyQueue.clear();
    colliderQueue.clear();
    jointQueue.clear();
    waitingJoints.clear();
    ignored.clear();
    ignorePartners.clear();
    contacts.Clear();
    breaks.clear();
    // The old Box2D world goes before its callbacks are replaced, because it keeps raw pointers to
    // them.
    world.reset();
    callbacks = std::make_unique<Callbacks>(*this);
    gravity = {0, -981, 0};
    world = std::make_unique<b2World>(ToMetres(gravity.x, gravity.y));
    world->SetContactListener(callbacks.get());
    world->SetContactFilter(callbacks.get());
    world->SetDestructionListener(callbacks.get());
    // A default definition gives a static body at the origin with no turn. It is the far end of
    // joints without a connected body, and it is not in bodies, so Stats leaves it out.
    b2BodyDef def;
    ground = world->CreateBody(&def);
    liveComponents = 0;
}

void PhysicsWorld::SetGravity(const Vector3& value) {
    // The simulation is planar, so the z part is dropped and Gravity reports it as 0.
    gravity = {value.x, value.y, 0};
    world->SetGravity(ToMetres(value.x, value.y));
    // Box2D does not apply gravity to sleeping bodies; without this a resting body would hang
    // where it is after gravity turns.
    for (const auto& b : bodies)
        if (!b->IsStatic()) b->body->SetAwake(true);
}

Physics::Stats PhysicsWorld::Stats() const {
    Physics::Stats s;
    s.bodies = bodies.size();
    for (const auto& b : bodies)
        for (const Collider* c : b->colliders) s.fixtures += c->fixtures.size();
    // Counts Box2D joints, so one component with a primary and a secondary part adds two.
    s.joints = static_cast<std::size_t>(world->GetJointCount());
    s.triggerPairs = contacts.TouchingCount();
    return s;
}

// ---- bodies -------------------------------------------------------------------------------------

PhysicsBody* PhysicsWorld::CreateBody(GameObject& object, Rigidbody* rb) {
    // With rb null the definition keeps its default type, static. The record is allocated on its
    // own, so pointers to it stay valid when the bodies vector grows or is reordered.
    auto record = std::make_unique<PhysicsBody>();
    PhysicsBody* r = record.get();
    r->object = &object;
    r->rigidbody = rb;
    // Taken as the last exchanged pose, so the next SyncIn does not mistake the starting place for
    // a move.
    r->synced = PhysicsPose::Of(object.GetTransform());

    b2BodyDef def;
    def.position = ToMetres(r->synced.position.x, r->synced.position.y);
    def.angle = r->synced.angle * Mathf::Deg2Rad;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(r);
    if (rb) {
        def.type = rb->kinematic ? b2_kinematicBody : b2_dynamicBody;
        def.linearVelocity = ToMetres(rb->velocity.x, rb->velocity.y);
        def.angularVelocity = rb->angularVelocity * Mathf::Deg2Rad;
        def.linearDamping = rb->drag;
        def.angularDamping = rb->angularDrag;
        def.gravityScale = rb->useGravity ? 1.0f : 0.0f;
        def.fixedRotation = HasConstraint(rb->constraints, RigidbodyConstraints::FreezeRotationZ);
        def.bullet = rb->collisionDetection == CollisionDetectionMode::Continuous;
        // A body made for an inactive component starts disabled, as SuspendRigidbody would leave
        // it.
        def.enabled = rb->IsActiveAndEnabled();
    }
    r->body = world->CreateBody(&def);
    // Its place in the vector, which lets DestroyBody remove it without a search.
    r->index = bodies.size();
    bodies.push_back(std::move(record));
    orderDirty = true;

    if (rb) {
        rb->body = r;
        // There are no fixtures yet, so this gives the body the bare disc's inertia. BuildCollider
        // calls ApplyMass again once shapes arrive.
        ApplyMass(*r);
        if (rb->pendingForce.x != 0 || rb->pendingForce.y != 0)
            r->body->ApplyForceToCenter(ToMetres(rb->pendingForce.x, rb->pendingForce.y), true);
        // Torque carries length twice, so it is scaled twice: 10000 in world units becomes 1 in
        // Box2D's.
        if (rb->pendingTorque != 0) r->body->ApplyTorque(rb->pendingTorque * kToMetres * kToMetres, true);
        // Handed over once; a body made later for the same component must not receive them again.
        rb->pendingForce = {0, 0, 0};
        rb->pendingTorque = 0;
        // Colliders under it now move with it, and joints that waited for it can be made.
        for (Collider* c : object.GetComponentsInChildren<Collider>())
            if (c->inWorld) QueueCollider(*c, false);
        auto waiting = std::move(waitingJoints);
        // The list is taken out whole, since a joint whose other body is still missing is put back
        // by BuildJoint.
        waitingJoints.clear();
        for (const auto& h : waiting)
            if (Joint* j = h.Get()) QueueJoint(*j);
    }
    return r;
}

// Takes the body apart from the outside in: joints, fixtures, the Box2D body, then the record. The
// pointer r is dead afterwards, and bodies is reordered, so callers must not be iterating over it.
void PhysicsWorld::DestroyBody(PhysicsBody* r) {
    // Joints first, so that Box2D destroys none behind the components' backs; they are made
    // again (or found to hold nothing) before the next step.
    while (b2JointEdge* e = r->body->GetJointList()) {
        b2Joint* j = e->joint;
        if (Joint* owner = JointOf(j)) {
            // This may destroy two Box2D joints at once, which is why the loop reads the head of
            // the list anew instead of keeping a next edge.
            DestroyJointParts(*owner);
            if (owner->inWorld) QueueJoint(*owner);
        } else {
            world->DestroyJoint(j);
        }
    }
    // Its colliders look for another body, unless they are leaving too.
    std::vector<Collider*> colliders;
    colliders.swap(r->colliders);
    for (Collider* c : colliders) {
        // Must come before body is cleared, because DestroyFixtures reaches the Box2D body through
        // it. The ends are transient, so touching pairs do not begin again when the collider is
        // rebuilt soon.
        DestroyFixtures(*c, true);
        c->body = nullptr;
        if (c->inWorld && !c->IsDestroyed()) QueueCollider(*c, true);
    }
    world->DestroyBody(r->body);
    if (r->rigidbody) r->rigidbody->body = nullptr;
    // The map holds a raw pointer to the record; left in place, StaticBodyFor would hand it out
    // after it is freed.
    if (r->IsStatic()) staticBodies.erase(r->object);

    const std::size_t i = r->index;
    // The last record fills the gap: removing index 1 of 4 moves record 3 to slot 1 and sets its
    // index to 1. The move assignment frees r, or pop_back does when r was last.
    if (i + 1 != bodies.size()) {
        bodies[i] = std::move(bodies.back());
        bodies[i]->index = i;
    }
    bodies.pop_back();  // deletes r
    // The write order holds raw pointers to records, so SyncOut must rebuild it before using it
    // again.
    orderDirty = true;
}

// One static body serves the colliders without a rigid body on the same object. It is made on the
// first request and destroyed by DetachCollider when its last collider leaves.
PhysicsBody* PhysicsWorld::StaticBodyFor(GameObject& object) {
    auto it = staticBodies.find(&object);
    if (it != staticBodies.end()) return it->second;
    PhysicsBody* r = CreateBody(object, nullptr);
    staticBodies[&object] = r;
    return r;
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
    if (!rb.inWorld) {
        rb.inWorld = true;
        ++liveComponents;
    }
    if (rb.body) {
        // Back from a suspension, where it was left.
        rb.body->body->SetEnabled(true);
        // Contacts were dropped while it was disabled, so its surroundings are tested again and it
        // is woken.
        Retest(*rb.body);
        return;
    }
    // The body itself is made in ProcessQueues; the flag keeps a second call from adding a second
    // entry.
    if (!rb.queued) {
        rb.queued = true;
        bodyQueue.push_back(&rb);
    }
}

// Box2D takes a disabled body out of collision, but the record, fixtures and joints stay for its
// return. Its trigger contacts end for good, so after a step without it they can begin afresh.
void PhysicsWorld::SuspendRigidbody(Rigidbody& rb) {
    if (rb.body) rb.body->body->SetEnabled(false);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
    // An entry left in bodyQueue is harmless, because ProcessQueues skips those whose flag is off.
    // After a remove and a new add, the first entry acts and the second finds the flag off again.
    rb.queued = false;
    if (rb.body) DestroyBody(rb.body);
    if (rb.inWorld) {
        rb.inWorld = false;
        --liveComponents;
    }
}

void PhysicsWorld::SetKinematic(Rigidbody& rb, bool kinematic) {
    // Stored even without a body, since CreateBody reads it to choose the type.
    rb.kinematic = kinematic;
    if (!rb.body) return;
    b2Body* b = rb.body->body;
    // Box2D drops the body's contacts on a type change and finds them again at the next step.
    transientEnds = true;
    // Contacts end inside this call, so the flag around it reaches EndContact and trigger pairs
    // are held over.
    b->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    transientEnds = false;
    if (kinematic) {
        // A body made kinematic stays where it is until code moves it.
        b->SetLinearVelocity({0, 0});
        b->SetAngularVelocity(0);
    } else {
        // The type change makes Box2D work out the mass from the fixtures' density; this puts the
        // component's mass back.
        ApplyMass(*rb.body);
    }
    Retest(*rb.body);
}

void PhysicsWorld::ApplyMass(PhysicsBody& r) {
    Rigidbody* rb = r.rigidbody;
    b2Body* b = r.body;
    // Box2D takes mass data for dynamic bodies alone.
    if (!rb || b->GetType() != b2_dynamicBody) return;
    // The shapes at unit density give the centroid and the inertia's shape; the mass is the
    // component's. Triggers count only on a body that has nothing solid.
    bool anySolid = false;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) anySolid = anySolid || !f->IsSensor();
    float area = 0, inertia = 0;
    b2Vec2 centroid(0, 0);
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (anySolid && f->IsSensor()) continue;
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        // At density 1 the shape's mass equals its area, so these sums weight each piece by area.
        // md.I is taken about the body's origin, not the piece's centre.
        area += md.mass;
        centroid += md.mass * md.center;
        inertia += md.I;
    }
    const float mass = rb->mass;
    float centralInertia;
    if (area > 0) {
        centroid *= 1.0f / area;
        // Moves the inertia from the origin to the centroid, then scales it from area to mass. A 1
        // m square centred at (1, 0) has inertia 1.167 about the origin; minus 1 and times a mass
        // of 2 this gives 0.333.
        centralInertia = (inertia - area * b2Dot(centroid, centroid)) * (mass / area);
    } else {
        centroid.SetZero();
        const float radius = kBareBodyRadius * kToMetres;
        // Half the mass times the radius squared, as for a solid disc: mass 1 and 10 units (0.1 m)
        // give 0.005.
        centralInertia = 0.5f * mass * radius * radius;
    }
    b2MassData out;
    out.mass = mass;
    out.center = rb->customCenterOfMass ? ToMetres(rb->centerOfMass.x, rb->centerOfMass.y) : centroid;
    // Box2D expects the inertia about the body's origin and subtracts this same term itself, so it
    // is added for the centre actually used.
    out.I = centralInertia + mass * b2Dot(out.center, out.center);
    b->SetMassData(&out);
}

void PhysicsWorld::Retest(PhysicsBody& r) {
    // Marks the contacts the body already has, so that Box2D asks ShouldCollide about them again.
    for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    // Setting the pose in place makes Box2D pair the fixtures at the start of the next step
    // rather than at its end.
    r.body->SetTransform(r.body->GetPosition(), r.body->GetAngle());
    if (r.IsStatic()) {
        // A static body cannot be awake itself, so its neighbours are woken instead.
        WakeAround(r);
    } else {
        r.body->SetAwake(true);
    }
}

void PhysicsWorld::WakeAround(PhysicsBody& r) {
    // A static body that moves does not wake what it meets; Box2D tests only awake bodies.
    scratch.clear();
    // scratch is shared with LayerPass, so both clear it before use and neither may run inside the
    // other.
    FixtureCollector collector(scratch);
    for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) {
        // Child 0 is the whole shape, as circles and polygons have a single child.
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, r.body->GetTransform(), 0);
        world->QueryAABB(&collector, box);
    }
    // A fixture may be listed more than once, or lie just outside because the tree's boxes are
    // fattened; waking a body twice or needlessly does no harm.
    for (b2Fixture* f : scratch)
        if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
}

// ---- colliders ----------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    if (!c.inWorld) {
        c.inWorld = true;
        ++liveComponents;
    }
    // Asks for a new shape, so fixtures are made even if the owning body has not changed.
    QueueCollider(c, true);
}

// Takes the collider out for now. Its ignored pairs stay, so it still passes through its partners
// when it comes back; DropCollider removes those too.
void PhysicsWorld::RemoveCollider(Collider& c) {
    c.queued = false;
    // Not transient: the contacts end for good. Forget then also drops pairs that were held over
    // from an earlier transient end.
    if (c.body) DetachCollider(c, false);
    contacts.Forget(c);
    if (c.inWorld) {
        c.inWorld = false;
        --liveComponents;
    }
}

void PhysicsWorld::DropCollider(Collider& c) {
    RemoveCollider(c);
    auto it = ignorePartners.find(c.serial);
    if (it == ignorePartners.end()) return;
    // The partner list names just this collider's pairs, so the whole ignored set need not be
    // scanned. IgnoreCollision refuses a collider paired with itself, so the list being walked is
    // not the one changed below.
    for (std::uint32_t other : it->second) {
        ignored.erase(PairKey(c.serial, other));
        auto o = ignorePartners.find(other);
        if (o != ignorePartners.end()) std::erase(o->second, c.serial);
    }
    ignorePartners.erase(it);
}

void PhysicsWorld::QueueCollider(Collider& c, bool reshape) {
    // A request to reshape sticks: queued first with false and then with true, the collider is
    // still reshaped in its single build.
    c.shapeDirty = c.shapeDirty || reshape;
    if (c.queued) return;
    c.queued = true;
    colliderQueue.push_back(&c);
}

// Climbs from the collider's own object towards the root, and the nearest rigid body wins. With
// none found, the static body belongs to the collider's own object, not to the root.
PhysicsBody* PhysicsWorld::OwnerFor(Collider& c) {
    for (Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        if (Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>()) {
            // nullptr while its body waits to be made: that body takes the collider then.
            return rb->body;
        }
    }
    return StaticBodyFor(c.GetGameObject());
}

// Brings one queued collider in line with its owner: nothing to do, a new shape on the same body,
// or a move to another body.
void PhysicsWorld::BuildCollider(Collider& c) {
    c.queued = false;
    if (!c.inWorld || c.IsDestroyed()) return;
    PhysicsBody* owner = OwnerFor(c);
    // Requests caused by a new ancestor often end here, with the same owner and an intact shape.
    if (owner == c.body && !c.shapeDirty) return;
    if (owner != c.body) {
        // This may destroy the old static body. The new owner is a different record, so its
        // pointer stays good.
        if (c.body) DetachCollider(c, true);
        // The rigid body has no simulated body yet. The collider stays unattached until CreateBody
        // queues the colliders below it again.
        if (!owner) return;
        owner->colliders.push_back(&c);
        c.body = owner;
    } else {
        DestroyFixtures(c, true);
    }
    c.shapeDirty = false;
    CreateFixtures(c);
    UpdateBodyShapeInfo(*owner);
    // Adding or removing fixtures makes Box2D derive the mass from their density, so the
    // component's mass must be set afterwards.
    ApplyMass(*owner);
}

// Turns the collider's shape into fixtures in the body's frame. It also records the offset, scale
// and ancestors it built for, which SyncIn compares to decide whether the fixtures still fit. The
// body must be set and the old fixtures gone.
void PhysicsWorld::CreateFixtures(Collider& c) {
    PhysicsBody& r = *c.body;
    const bool onBodyObject = &c.GetGameObject() == r.object;
    const PhysicsPose cp = PhysicsPose::Of(c.GetTransform());
    const PhysicsPose bp = onBodyObject ? cp : PhysicsPose::Of(r.object->GetTransform());
    ColliderShape shape;
    c.BuildShape(cp.scale, shape);

    // Where the collider's object sits in the body's frame.
    float ox = 0, oy = 0, angle = 0;
    if (!onBodyObject) {
        // Turns the world offset back by the body's angle. With the body at (100, 0) turned by 90
        // and the collider's object at (100, 50), the offset is (50, 0).
        const float dx = cp.position.x - bp.position.x, dy = cp.position.y - bp.position.y;
        const float r0 = -bp.angle * Mathf::Deg2Rad;
        ox = std::cos(r0) * dx - std::sin(r0) * dy;
        oy = std::sin(r0) * dx + std::cos(r0) * dy;
        angle = cp.angle - bp.angle;
    }
    c.offsetPosition = {ox, oy, cp.position.z - bp.position.z};
    c.offsetAngle = angle;
    c.builtScale = cp.scale;
    c.builtChain = cp.chain;
    // Measured from the body's z, so a body that moves in depth needs no more than UpdateDepth.
    c.depthCenterOffset = c.offsetPosition.z + shape.centerZ;
    c.halfDepth = shape.halfDepth;
    UpdateDepth(c, bp.position.z);

    const float ca = std::cos(angle * Mathf::Deg2Rad), sa = std::sin(angle * Mathf::Deg2Rad);
    // Turns a point by the collider's angle relative to the body, adds the offset, then converts
    // to metres.
    auto toBody = [&](const Vector2& p) { return ToMetres(ox + ca * p.x - sa * p.y, oy + sa * p.x + ca * p.y); };
    b2FixtureDef fd;
    fd.friction = kFriction;
    fd.density = 1;
    // Carries over a trigger flag that was set while there were no fixtures.
    fd.isSensor = c.trigger;
    fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    // Infinity is replaced by the first piece that gets a fixture.
    float smallest = std::numeric_limits<float>::infinity();
    if (shape.circle) {
        if (shape.radius >= kMinimumRadius) {
            b2CircleShape s;
            s.m_p = toBody(shape.center);
            s.m_radius = shape.radius * kToMetres;
            fd.shape = &s;
            // CreateFixture copies the shape, so a local one on the stack is enough.
            c.fixtures.push_back(r.body->CreateFixture(&fd));
            smallest = shape.radius * 2;
        }
    } else {
        for (const ColliderShape::Piece& piece : shape.pieces) {
            b2Vec2 v[b2_maxPolygonVertices];
            // v has room for this many corners; further ones are left out.
            const int count = std::min(piece.count, static_cast<int>(b2_maxPolygonVertices));
            float minX = piece.points[0].x, maxX = minX, minY = piece.points[0].y, maxY = minY;
            for (int i = 0; i < count; ++i) {
                v[i] = toBody(piece.points[i]);
                // Extents are measured before the turn into the body's frame, so a 10 by 40 piece
                // counts as 10 wide at whatever angle it sits.
                minX = std::min(minX, piece.points[i].x);
                maxX = std::max(maxX, piece.points[i].x);
                minY = std::min(minY, piece.points[i].y);
                maxY = std::max(maxY, piece.points[i].y);
            }
            // A polygon shape needs at least three distinct corners, so a degenerate piece is
            // skipped here before Set sees it.
            const int kept = CleanPolygon(v, count);
            if (kept == 0) continue;
            b2PolygonShape s;
            s.Set(v, kept);
            fd.shape = &s;
            c.fixtures.push_back(r.body->CreateFixture(&fd));
            smallest = std::min(smallest, std::min(maxX - minX, maxY - minY));
        }
    }
    // A 10 by 40 piece gives 5. LayerPass compares the body's travel in a step with the smallest
    // of these.
    c.sweepSize = c.fixtures.empty() ? 0 : smallest * 0.5f;
    if (c.fixtures.empty() && !c.warnedEmpty) {
        c.warnedEmpty = true;
        Log::Warning(c.ClassName() + " on " + c.Name() +
                     " has no area to collide with; it takes no part in the simulation");
    }
}

// Box2D reports the ended contacts from within DestroyFixture, so the transient flag is set just
// around the loop. With no body there is nothing to destroy, and the list is simply cleared.
void PhysicsWorld::DestroyFixtures(Collider& c, bool transient) {
    if (c.fixtures.empty() || !c.body) {
        c.fixtures.clear();
        return;
    }
    transientEnds = transient;
    // Destroying a fixture directly does not call SayGoodbye, so the list is not changed during
    // the loop.
    for (b2Fixture* f : c.fixtures) c.body->body->DestroyFixture(f);
    transientEnds = false;
    c.fixtures.clear();
}

void PhysicsWorld::DetachCollider(Collider& c, bool transient) {
    PhysicsBody* r = c.body;
    if (!r) return;
    DestroyFixtures(c, transient);
    std::erase(r->colliders, &c);
    c.body = nullptr;
    if (r->IsStatic()) {
        // Frees the record, so r must not be used after this.
        if (r->colliders.empty()) DestroyBody(r);
    } else {
        UpdateBodyShapeInfo(*r);
        ApplyMass(*r);
    }
}

void PhysicsWorld::UpdateBodyShapeInfo(PhysicsBody& r) {
    // The thinnest collider decides: with 5 and 20 the body is swept once it travels more than 5
    // units in a step. Without fixtures the result is 0.
    float smallest = std::numeric_limits<float>::infinity();
    for (const Collider* c : r.colliders)
        if (!c->fixtures.empty()) smallest = std::min(smallest, c->sweepSize);
    r.sweepSize = std::isfinite(smallest) ? smallest : 0;
}

void PhysicsWorld::UpdateDepth(Collider& c, float bodyZ) {
    // With the body at z 10, an offset of 2 and a half depth of 5, the collider spans 7 to 17.
    const float centre = bodyZ + c.depthCenterOffset;
    c.depthMin = centre - c.halfDepth;
    c.depthMax = centre + c.halfDepth;
}

void PhysicsWorld::SetTrigger(Collider& c, bool trigger) {
    c.trigger = trigger;
    // Without fixtures the flag alone is enough; CreateFixtures reads it later.
    if (!c.body || c.fixtures.empty()) return;
    for (b2Fixture* f : c.fixtures) f->SetSensor(trigger);
    // Triggers are left out of the centroid and inertia when something solid is present, so the
    // switch can change both.
    ApplyMass(*c.body);
    // Existing contacts were made under the old flag and have to be looked at again.
    Retest(*c.body);
}

// Keeps the set of pairs and the two partner lists in step; DropCollider relies on the lists
// naming every ignored pair.
void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    const std::uint64_t key = PairKey(a.serial, b.serial);
    if (ignore) {
        // A pair already in the set stops here, so the partner lists get no duplicates and nothing
        // is woken for no reason.
        if (!ignored.insert(key).second) return;
        ignorePartners[a.serial].push_back(b.serial);
        ignorePartners[b.serial].push_back(a.serial);
    } else {
        if (ignored.erase(key) == 0) return;
        std::erase(ignorePartners[a.serial], b.serial);
        std::erase(ignorePartners[b.serial], a.serial);
    }
    // Refiltering one side is enough, since a contact between the two is attached to both bodies.
    if (a.body) Retest(*a.body);
}

bool PhysicsWorld::IsIgnored(const Collider& a, const Collider& b) const {
    return !ignored.empty() && ignored.count(PairKey(a.serial, b.serial)) != 0;
}

bool PhysicsWorld::ShouldCollide(const Collider& a, const Collider& b) const {
    // The ranges include their ends: 0 to 5 meets 5 to 8 but not 6 to 8. Checking depth first
    // spares the set lookup for colliders that lie apart.
    return a.depthMin <= b.depthMax && b.depthMin <= a.depthMax && !IsIgnored(a, b);
}

// ---- joints -------------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(Joint& j) {
    if (!j.inWorld) {
        j.inWorld = true;
        ++liveComponents;
    }
    if (!j.captured) j.Capture();
    QueueJoint(j);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    // An entry left in jointQueue is passed over by Step once this is off.
    j.queued = false;
    DestroyJointParts(j);
    if (j.inWorld) {
        j.inWorld = false;
        --liveComponents;
    }
}

void PhysicsWorld::QueueJoint(Joint& j) {
    if (j.queued) return;
    j.queued = true;
    jointQueue.push_back(&j);
}

// Can be called with no parts, one or both. Box2D does not call SayGoodbye for a joint destroyed
// directly, so the pointers and the list are cleared here.
void PhysicsWorld::DestroyJointParts(Joint& j) {
    if (j.joint) world->DestroyJoint(j.joint);
    if (j.secondary) world->DestroyJoint(j.secondary);
    if (j.joint || j.secondary) std::erase(joints, &j);
    j.joint = nullptr;
    j.secondary = nullptr;
}

// Makes the Box2D joint from the component's present state, or leaves it with none. It runs after
// SyncIn, so the Box2D poses used for the anchors already match the transforms.
void PhysicsWorld::BuildJoint(Joint& j) {
    j.queued = false;
    if (!j.inWorld || j.IsDestroyed() || j.broken) return;
    // A rebuild replaces the old parts, so a joint queued again does not hold its bodies twice.
    DestroyJointParts(j);
    Rigidbody* own = Rigidbody::Of(j.GetGameObject());
    if (!own) {
        if (!j.warned) {
            j.warned = true;
            Log::Warning(j.ClassName() + " on " + j.Name() + " has no rigid body to hold; it holds nothing");
        }
        return;
    }
    Rigidbody* other = j.connectedBody.Get();
    if (other && other->IsDestroyed()) other = nullptr;
    // Its connected body is gone: it holds nothing rather than pinning its body in the air.
    if (j.hadConnectedBody && !other) return;
    if (other == own) {
        if (!j.warned) {
            j.warned = true;
            Log::Warning(j.ClassName() + " on " + j.Name() + " is connected to its own body; it holds nothing");
        }
        return;
    }
    if (!own->body || (other && !other->body)) {
        // CreateBody queues the waiting joints again whenever a rigid body's simulated body is
        // made.
        waitingJoints.push_back(&j);
        return;
    }
    Joint::Frame f;
    f.a = own->body->body;
    f.b = other ? other->body->body : ground;
    const Vector3 wa = j.GetTransform().TransformPoint(j.anchor);
    // With another body the anchor is a point in that body's own space; without one it is already
    // a world point.
    const Vector3 wb = other ? other->GetTransform().TransformPoint(j.connectedAnchor) : j.connectedAnchor;
    const b2Vec2 la = f.a->GetLocalPoint(ToMetres(wa.x, wa.y));
    // The ground body sits at the origin unturned, so for it the local point equals the world
    // point.
    const b2Vec2 lb = f.b->GetLocalPoint(ToMetres(wb.x, wb.y));
    f.localAnchorA[0] = la.x;
    f.localAnchorA[1] = la.y;
    f.localAnchorB[0] = lb.x;
    f.localAnchorB[1] = lb.y;
    f.referenceAngle = j.referenceAngle * Mathf::Deg2Rad;
    b2Joint* primary = nullptr;
    b2Joint* secondary = nullptr;
    j.Build(*world, f, primary, secondary);
    // DestroyBody and SayGoodbye find the owning component through this.
    if (primary) primary->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(&j);
    if (secondary) secondary->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(&j);
    j.joint = primary;
    j.secondary = secondary;
    if (primary || secondary) joints.push_back(&j);
}

// ---- the step -----------------------------------------------------------------------------------

void PhysicsWorld::ProcessQueues() {
    // Bodies first: the colliders look for them.
    auto bq = std::move(bodyQueue);
    // Cleared after the move, so that whatever is queued during the loop lands in a fresh list.
    bodyQueue.clear();
    for (const auto& h : bq) {
        Rigidbody* rb = h.Get();
        // The handle gives nullptr once its component is gone, and a cleared flag means it was
        // removed or already handled.
        if (!rb || !rb->queued) continue;
        rb->queued = false;
        if (rb->inWorld && !rb->IsDestroyed() && !rb->body) CreateBody(rb->GetGameObject(), rb);
    }
    // Repeats until the queue is empty, so colliders queued during a build are dealt with in the
    // same call.
    while (!colliderQueue.empty()) {
        auto cq = std::move(colliderQueue);
        colliderQueue.clear();
        for (const auto& h : cq)
            if (Collider* c = h.Get(); c && c->queued) BuildCollider(*c);
    }
}

// Carries what code did to transforms, and the requested moves, into Box2D before the step.
// Changes that need other fixtures or another owner are just queued here; Step runs ProcessQueues
// again right after.
void PhysicsWorld::SyncIn() {
    // What was destroyed in this frame leaves now rather than at the end of the frame.
    std::vector<Rigidbody*> doomedBodies;
    std::vector<Collider*> doomedColliders;
    // Gathered first, because the Remove calls reorder bodies and the collider lists.
    for (const auto& r : bodies) {
        if (r->rigidbody && r->rigidbody->IsDestroyed()) doomedBodies.push_back(r->rigidbody);
        for (Collider* c : r->colliders)
            if (c->IsDestroyed()) doomedColliders.push_back(c);
    }
    for (Collider* c : doomedColliders) RemoveCollider(*c);
    for (Rigidbody* rb : doomedBodies) RemoveRigidbody(*rb);

    const float dt = Time::FixedDeltaTime();
    for (const auto& record : bodies) {
        PhysicsBody& r = *record;
        b2Body* b = r.body;
        // A suspended body keeps its old synced pose, so moves made meanwhile are picked up after
        // it returns.
        if (!b->IsEnabled()) continue;
        const PhysicsPose pose = PhysicsPose::Of(r.object->GetTransform());
        const PhysicsPose& was = r.synced;
        // depth backs up chain, which is a mixed value and not a proof of equality. Below,
        // BuildCollider skips colliders whose owner turns out to be the same.
        if (pose.chain != was.chain || pose.depth != was.depth) {
            // Moved under other ancestors: its colliders may belong to another body now.
            orderDirty = true;
            for (Collider* c : r.colliders) QueueCollider(*c, false);
        }
        if (!SameScale(pose.scale, was.scale)) {
            for (Collider* c : r.colliders) QueueCollider(*c, true);
        }
        // Notes that SetTransform has already run, which spares a second call when the depth
        // changes too.
        bool placed = false;
        Rigidbody* rb = r.rigidbody;
        // A requested move wins over a change made to the transform itself, which is looked at
        // just when there is no request.
        if (rb && (rb->hasMoveTarget || rb->hasRotateTarget)) {
            const b2Vec2 p = b->GetPosition();
            const float a = b->GetAngle();
            const b2Vec2 target = rb->hasMoveTarget ? ToMetres(rb->moveTarget.x, rb->moveTarget.y) : p;
            // The remainder picks the short way round: from 350 degrees to 10 it turns by +20, not
            // by -340.
            const float turn =
                rb->hasRotateTarget ? std::remainder(rb->rotateTarget * Mathf::Deg2Rad - a, 2 * b2_pi) : 0.0f;
            // Box2D moves a body at most b2_maxTranslation per step: a longer move is a jump.
            const bool reachable = (target - p).LengthSquared() < 0.95f * b2_maxTranslationSquared &&
                                   std::fabs(turn) < 0.95f * b2_maxRotation;
            // The 0.95 applies to the squared length, so with a limit of 200 units a move of up to
            // about 195 counts as reachable. A dynamic body is placed whatever the distance.
            if (b->GetType() == b2_kinematicBody && reachable) {
                // A kinematic body travels there in the step, meeting what lies on the way.
                r.savedVx = b->GetLinearVelocity().x;
                r.savedVy = b->GetLinearVelocity().y;
                r.savedW = b->GetAngularVelocity();
                // SyncOut puts the saved velocity back, so the body does not drift on after the
                // move.
                r.restoreVelocity = true;
                // Chosen to cover the distance in exactly one step: 10 units (0.1 m) at a step of
                // 0.02 s need 5 m/s.
                b->SetLinearVelocity((1.0f / dt) * (target - p));
                b->SetAngularVelocity(turn / dt);
            } else {
                // Adding the short turn keeps the full turns Box2D's angle has gathered: from 730
                // degrees a target of 20 gives 740.
                b->SetTransform(target, a + turn);
                b->SetAwake(true);
                placed = true;
            }
            // A request is good for one step and has to be made again for the next.
            rb->hasMoveTarget = false;
            rb->hasRotateTarget = false;
        } else if (Moved(pose, was)) {
            b->SetTransform(ToMetres(pose.position.x, pose.position.y), pose.angle * Mathf::Deg2Rad);
            if (r.IsStatic()) {
                WakeAround(r);
            } else {
                b->SetAwake(true);
            }
            placed = true;
        }
        if (pose.position.z != was.position.z) {
            // Box2D keeps pairs it has seen: have them tested again against the new depth.
            for (Collider* c : r.colliders) {
                UpdateDepth(*c, pose.position.z);
                for (b2Fixture* f : c->fixtures) f->Refilter();
            }
            // Needed even when x and y stay put: it makes Box2D look for new pairs at the start of
            // the step, now that the depth may allow them.
            if (!placed) b->SetTransform(b->GetPosition(), b->GetAngle());
            if (r.IsStatic()) {
                WakeAround(r);
            } else {
                b->SetAwake(true);
            }
        }
        // was refers to this same field, so the assignment has to follow the last comparison with
        // it.
        r.synced = pose;
        // Colliders on objects below the body follow where those objects are now.
        for (Collider* c : r.colliders) {
            // A collider on the body's own object has no offset that could change.
            if (&c->GetGameObject() == r.object) continue;
            const PhysicsPose cp = PhysicsPose::Of(c->GetTransform());
            const float dx = cp.position.x - pose.position.x, dy = cp.position.y - pose.position.y;
            const float r0 = -pose.angle * Mathf::Deg2Rad;
            const float ox = std::cos(r0) * dx - std::sin(r0) * dy, oy = std::sin(r0) * dx + std::cos(r0) * dy;
            // Fixtures are fixed in the body's frame, so a new scale, ancestor, offset or angle
            // means building them again. The slack keeps rounding from doing that in each step.
            if (cp.chain != c->builtChain || !SameScale(cp.scale, c->builtScale) ||
                std::fabs(ox - c->offsetPosition.x) > kPositionSlack ||
                std::fabs(oy - c->offsetPosition.y) > kPositionSlack ||
                PhysicsPose::AngleBetween(cp.angle - pose.angle, c->offsetAngle) > kAngleSlack) {
                QueueCollider(*c, true);
            } else if (cp.position.z - pose.position.z != c->offsetPosition.z) {
                // Depth is not part of the Box2D shape, so a shift in z moves the range without a
                // rebuild: from an offset of 0 to 3 the centre moves by 3.
                c->depthCenterOffset += (cp.position.z - pose.position.z) - c->offsetPosition.z;
                c->offsetPosition.z = cp.position.z - pose.position.z;
                UpdateDepth(*c, pose.position.z);
                for (b2Fixture* f : c->fixtures) f->Refilter();
                if (!placed) b->SetTransform(b->GetPosition(), b->GetAngle());
            }
        }
    }
}

// Runs after SyncIn, so a jump made there does not count as travel. SyncOut uses the values to
// hold frozen axes and LayerPass uses them as the start of its sweeps.
void PhysicsWorld::CaptureStarts() {
    for (const auto& r : bodies) {
        if (r->IsStatic()) continue;
        const b2Vec2 p = r->body->GetPosition();
        r->startX = p.x;
        r->startY = p.y;
        r->startAngle = r->body->GetAngle();
    }
}

void PhysicsWorld::SyncOut() {
    // Rebuilt just when bodies came or went or an ancestor changed; otherwise the last order still
    // holds.
    if (orderDirty) {
        order.clear();
        for (const auto& r : bodies)
            if (!r->IsStatic()) order.push_back(r.get());
        // Parents are written before their children, whose local values depend on them.
        std::stable_sort(order.begin(), order.end(),
                         [](const PhysicsBody* a, const PhysicsBody* b) { return a->synced.depth < b->synced.depth; });
        orderDirty = false;
    }
    for (PhysicsBody* r : order) {
        b2Body* b = r->body;
        // A sleeping body has not moved, so its transform is left alone. One moved on request is
        // still visited, since a request for the place it is already in may leave it asleep with a
        // velocity to restore.
        if (!b->IsEnabled() || (!b->IsAwake() && !r->restoreVelocity)) continue;
        b2Vec2 p = b->GetPosition();
        const RigidbodyConstraints held = r->rigidbody->constraints;
        const bool holdX = HasConstraint(held, RigidbodyConstraints::FreezePositionX);
        const bool holdY = HasConstraint(held, RigidbodyConstraints::FreezePositionY);
        // Box2D can freeze rotation but not a single axis, so the held coordinate is put back to
        // its start and its velocity cleared after the step.
        if (holdX || holdY) {
            b2Vec2 v = b->GetLinearVelocity();
            if (holdX) p.x = r->startX, v.x = 0;
            if (holdY) p.y = r->startY, v.y = 0;
            b->SetTransform(p, b->GetAngle());
            b->SetLinearVelocity(v);
        }
        const float x = p.x * kToUnits, y = p.y * kToUnits;
        // Just the value for the transform is brought into one turn; Box2D's own angle runs on.
        const float angle = PhysicsPose::NormalizeAngle(b->GetAngle() * Mathf::Rad2Deg);
        PhysicsPose::Place(r->object->GetTransform(), x, y, angle);
        // Records what was just written, so the next SyncIn sees a difference only if something
        // else moved the object. Depth, scale and ancestors keep what SyncIn stored.
        r->synced.position.x = x;
        r->synced.position.y = y;
        r->synced.angle = angle;
        if (r->restoreVelocity) {
            b->SetLinearVelocity({r->savedVx, r->savedVy});
            b->SetAngularVelocity(r->savedW);
            r->restoreVelocity = false;
        }
    }
}

// Finds the trigger contacts Box2D misses, for bodies that moved far and for kinematic ones. It
// runs between BeginStep and EndStep, so what it reports counts for this step.
void PhysicsWorld::LayerPass() {
    FixtureCollector collector(scratch);
    for (const auto& record : bodies) {
        PhysicsBody& r = *record;
        if (r.IsStatic() || r.colliders.empty()) continue;
        b2Body* body = r.body;
        if (!body->IsEnabled()) continue;
        const bool kinematic = body->GetType() == b2_kinematicBody;
        const b2Transform end = body->GetTransform();
        b2Transform start;
        start.Set({r.startX, r.startY}, r.startAngle);
        // Measures how far the body's origin travelled; a turn on the spot adds nothing.
        const float motion = (end.p - start.p).Length() * kToUnits;
        // Box2D leaves triggers out of its continuous collision: a body that moves farther than
        // its own size in a step is swept here from where it was to where it is.
        const bool swept =
            r.rigidbody->collisionDetection == CollisionDetectionMode::Continuous || motion > r.sweepSize;
        // A slow kinematic body still goes on, to be tested in place against static and kinematic
        // ones.
        if (!swept && !kinematic) continue;
        const bool turned = std::fabs(body->GetAngle() - r.startAngle) > kTurnedInStep;
        for (Collider* c : r.colliders) {
            for (b2Fixture* f : c->fixtures) {
                const b2Shape* shape = f->GetShape();
                b2AABB box;
                shape->ComputeAABB(&box, end, 0);
                if (swept) {
                    b2AABB from;
                    shape->ComputeAABB(&from, start, 0);
                    // The joined box covers the start, the end and the straight path between them.
                    box.Combine(from);
                }
                // The same fixture list is reused, and the collector appends to it, so it starts
                // empty for each fixture.
                scratch.clear();
                if (body->GetType() == b2_dynamicBody) {
                    // Box2D's step left a contact for every fixture whose fattened box meets
                    // this one's, and that box holds the whole step's sweep: the candidates
                    // are on the body's contact list, no tree query needed.
                    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
                        b2Fixture* fa = e->contact->GetFixtureA();
                        b2Fixture* fb = e->contact->GetFixtureB();
                        if (fa == f) {
                            scratch.push_back(fb);
                        } else if (fb == f) {
                            scratch.push_back(fa);
                        }
                    }
                } else {
                    // Box2D pairs nothing with a kinematic body but dynamic ones.
                    world->QueryAABB(&collector, box);
                }
                for (b2Fixture* g : scratch) {
                    b2Body* other = g->GetBody();
                    // Two solid fixtures are passed over, because just contacts with a trigger are
                    // reported.
                    if (other == body || (!f->IsSensor() && !g->IsSensor())) continue;
                    // Box2D pairs every dynamic body itself; the layer adds what it cannot see.
                    if (!swept && other->GetType() == b2_dynamicBody) continue;
                    Collider* gc = ColliderOf(g);
                    // The tree query applies no filter, so depth, ignored pairs and joints are
                    // checked here.
                    if (!gc || !ShouldCollide(*c, *gc) || JointedWithoutCollision(body, other)) continue;
                    const b2Transform& at = other->GetTransform();
                    // The tree's boxes are fattened: most candidates fail on the box Box2D
                    // keeps of where their fixture went in its last step, before any shape test.
                    if (!b2TestOverlap(g->GetAABB(0), box)) continue;
                    bool touching;
                    if (!swept) {
                        touching = b2TestOverlap(shape, 0, g->GetShape(), 0, end, at);
                    } else {
                        // Touching at the start, or met on the way from there to the end (the
                        // cast keeps the start's angle: a body that turned is tested at its end
                        // too).
                        touching = b2TestOverlap(shape, 0, g->GetShape(), 0, start, at) ||
                                   (turned && b2TestOverlap(shape, 0, g->GetShape(), 0, end, at));
                        if (!touching) {
                            b2ShapeCastInput in;
                            // The other shape stands still at its present pose as A, while this
                            // one travels as B along the straight line from start to end.
                            in.proxyA.Set(g->GetShape(), 0);
                            in.proxyB.Set(shape, 0);
                            in.transformA = at;
                            in.transformB = start;
                            in.translationB = end.p - start.p;
                            b2ShapeCastOutput out;
                            touching = b2ShapeCast(&out, &in);
                        }
                    }
                    // Several fixtures, or both bodies of a pair, may report the same contact;
                    // PhysicsContacts keeps one entry per pair, so it begins once.
                    if (touching) contacts.LayerTouched(*c, *gc);
                }
            }
        }
    }
}

// Compares the load each joint carried in the step just run with its limits. It must come after
// Box2D's step and before Deliver, which announces the breaks.
void PhysicsWorld::CheckJoints() {
    const float invDt = 1.0f / Time::FixedDeltaTime();
    std::vector<Joint*> overloaded;
    for (Joint* j : joints) {
        // Infinite limits cannot be exceeded, so such joints are skipped.
        if (!std::isfinite(j->breakForce) && !std::isfinite(j->breakTorque)) continue;
        b2Vec2 f(0, 0);
        float torque = 0;
        // Both parts work for one component, so their loads are added before the comparison.
        for (b2Joint* part : {j->joint, j->secondary}) {
            if (!part) continue;
            f += part->GetReactionForce(invDt);
            torque += part->GetReactionTorque(invDt);
        }
        // Back to world units: a force of 5 becomes 500, and a torque of 2, which carries length
        // twice, becomes 20000.
        const float force = f.Length() * kToUnits;
        torque = std::fabs(torque) * kToUnits * kToUnits;
        if (force > j->breakForce || torque > j->breakTorque) {
            // Set aside first, because DestroyJointParts erases from the list this loop walks.
            overloaded.push_back(j);
            breaks.push_back({j, force});
        }
    }
    for (Joint* j : overloaded) {
        DestroyJointParts(*j);
        // Keeps BuildJoint from making it again if something queues it before it is destroyed.
        j->broken = true;
    }
}

// Calls the components about the step's trigger begins and broken joints. It runs last, with its
// lists taken out, because a call may create, change or destroy what the step worked on.
void PhysicsWorld::Deliver() {
    auto alive = [](const Collider* c) { return c && c->inWorld && !c->IsDestroyed() && c->IsActiveAndEnabled(); };
    // The calls of one collider's side: its own object's components, then those of its body's
    // object. A contact whose collider an earlier call destroyed or switched off goes no further.
    auto notify = [&](Collider& self, Collider& other) {
        GameObject* objects[2] = {&self.GetGameObject(), nullptr};
        // The body's object is added only when it differs, so a collider on the body itself is not
        // announced twice.
        if (self.body && self.body->object != objects[0]) objects[1] = self.body->object;
        for (GameObject* o : objects) {
            if (!o) continue;
            const auto& components = o->Components();
            // n is fixed at the start, so components added by a call are not called for this
            // contact; the second test guards against a list that shrank.
            for (std::size_t i = 0, n = components.size(); i < n && i < components.size(); ++i) {
                if (!alive(&self) || !alive(&other)) return;
                Component* k = components[i].get();
                if (k->IsDestroyed() || !k->IsActiveAndEnabled()) continue;
                k->OnTriggerEnter(other);
            }
        }
    };
    for (const PhysicsContacts::Begin& begin : contacts.TakeBegins()) {
        Collider* a = begin.a.Get();
        Collider* b = begin.b.Get();
        if (!alive(a) || !alive(b)) continue;
        notify(*a, *b);
        // Tested again, because a call on the first side may have destroyed or switched off either
        // collider.
        if (alive(a) && alive(b)) notify(*b, *a);
    }
    auto broken = std::move(breaks);
    breaks.clear();
    for (const JointBreak& jb : broken) {
        Joint* j = jb.joint.Get();
        if (!j || j->IsDestroyed()) continue;
        const auto& components = j->GetGameObject().Components();
        for (std::size_t i = 0, n = components.size(); i < n && i < components.size(); ++i) {
            Component* k = components[i].get();
            if (k->IsDestroyed() || !k->IsActiveAndEnabled()) continue;
            // Gets the force even when it was the torque that passed its limit.
            k->OnJointBreak(jb.force);
        }
        // Comes after the calls, so the joint component still exists while they run.
        Destroy(j);
    }
}

// Runs one fixed step. The order matters: queues are emptied before poses are read, joints are
// built once bodies exist and stand in place, and starts are captured last before Box2D moves
// things.
void PhysicsWorld::Step() {
    ProcessQueues();
    SyncIn();
    ProcessQueues();  // colliders that moved under another body or changed scale
    auto jq = std::move(jointQueue);
    // Joints still lacking a body go to waitingJoints rather than back here, so they are not tried
    // in each step.
    jointQueue.clear();
    for (const auto& h : jq)
        if (Joint* j = h.Get(); j && j->queued) BuildJoint(*j);

    CaptureStarts();
    contacts.BeginStep();
    // Tells EndContact that ends reported from now on are real.
    stepping = true;
    world->Step(Time::FixedDeltaTime(), kVelocityIterations, kPositionIterations);
    stepping = false;
    // Comes before LayerPass, which must see bodies where the frozen axes leave them.
    SyncOut();
    LayerPass();
    // Must follow LayerPass: a pair held by the layer alone would otherwise be dropped and begin
    // again in each step.
    contacts.EndStep();
    CheckJoints();
    Deliver();
}

}  // namespace engine
