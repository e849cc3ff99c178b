#pragma once

#include "engine/Handle.h"
#include "engine/Physics.h"
#include "engine/PhysicsContacts.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class b2Body;
class b2Fixture;
class b2Joint;
class b2World;

namespace engine {

class Collider;
class GameObject;
class Joint;
class PhysicsBody;
class Rigidbody;

/// The simulation behind the physics components: the Box2D world, the bodies made for rigid
/// bodies and for static colliders, the joints, the table of trigger contacts, and the fixed
/// step that ties them to the transforms. Components register as they are enabled; what they
/// need in Box2D is made before the next step, and taken out at once when they leave, so that
/// nothing is made or destroyed inside Box2D's own callbacks. Engine-internal.
class PhysicsWorld {
public:
    /// The simulation, hooked into the world's fixed step; after `World::Reset()` the first
    /// call starts a fresh one.
    static PhysicsWorld& Get();
    /// The simulation if there is one, without hooking it (for leaving components).
    static PhysicsWorld* Existing();

    void AddRigidbody(Rigidbody& rb);
    /// The rigid body's object was deactivated or the component disabled: its body leaves the
    /// simulation, keeping its state.
    void SuspendRigidbody(Rigidbody& rb);
    void RemoveRigidbody(Rigidbody& rb);
    void SetKinematic(Rigidbody& rb, bool kinematic);
    /// Gives the body its mass, centre and inertia from the component's settings and shapes.
    void ApplyMass(PhysicsBody& body);
    /// Box2D keeps contacts: makes the body's pairs be tested again at the next step.
    void Retest(PhysicsBody& body);

    void AddCollider(Collider& c);
    /// The collider left the simulation (disabled or deactivated); its ignores stay.
    void RemoveCollider(Collider& c);
    /// The collider is gone for good: its ignores go too.
    void DropCollider(Collider& c);
    /// Finds the collider's body again before the next step, and remakes its fixtures too
    /// when `reshape`.
    void QueueCollider(Collider& c, bool reshape);
    void SetTrigger(Collider& c, bool trigger);

    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void QueueJoint(Joint& j);

    Vector3 Gravity() const { return gravity; }
    void SetGravity(const Vector3& value);
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool IsIgnored(const Collider& a, const Collider& b) const;
    /// Whether the two may touch: their depth ranges overlap and they are not ignored.
    bool ShouldCollide(const Collider& a, const Collider& b) const;
    Physics::Stats Stats() const;

    /// One fixed step: make what waits, push moved transforms in, step Box2D, write the bodies
    /// back, sweep the fast bodies, break overloaded joints, then make the calls.
    void Step();

    /// Box2D's callbacks (contact listener, contact filter, destruction listener).
    class Callbacks;

private:
    struct JointBreak {
        Handle<Joint> joint;
        float force;
    };

    PhysicsWorld();
    void Reset();
    bool Live() const;

    PhysicsBody* CreateBody(GameObject& object, Rigidbody* rb);
    void DestroyBody(PhysicsBody* body);
    PhysicsBody* StaticBodyFor(GameObject& object);
    PhysicsBody* OwnerFor(Collider& c);
    void BuildCollider(Collider& c);
    void CreateFixtures(Collider& c);
    void DestroyFixtures(Collider& c, bool transient);
    void DetachCollider(Collider& c, bool transient);
    void UpdateBodyShapeInfo(PhysicsBody& body);
    void UpdateDepth(Collider& c, float bodyZ);
    void BuildJoint(Joint& j);
    void DestroyJointParts(Joint& j);
    void WakeAround(PhysicsBody& body);

    void ProcessQueues();
    void SyncIn();
    void CaptureStarts();
    void SyncOut();
    void LayerPass();
    void CheckJoints();
    void Deliver();

    std::unique_ptr<b2World> world;
    std::unique_ptr<Callbacks> callbacks;
    b2Body* ground = nullptr;  // the fixed point of joints with no connected body
    Vector3 gravity{0, -981, 0};

    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<PhysicsBody*> order;  // bodies by depth in the hierarchy, parents first
    bool orderDirty = false;
    std::unordered_map<const GameObject*, PhysicsBody*> staticBodies;
    std::vector<Joint*> joints;  // joints in the simulation

    std::vector<Handle<Rigidbody>> bodyQueue;
    std::vector<Handle<Collider>> colliderQueue;
    std::vector<Handle<Joint>> jointQueue;
    std::vector<Handle<Joint>> waitingJoints;  // for a body that is not there yet

    std::unordered_set<std::uint64_t> ignored;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> ignorePartners;
    PhysicsContacts contacts;
    std::vector<JointBreak> breaks;
    std::vector<b2Fixture*> scratch;

    int liveComponents = 0;
    bool stepping = false;
    bool transientEnds = false;  // Box2D ends reported now will be undone next step
};

}  // namespace engine
