/*
 * Forwards the static physics calls to the single PhysicsWorld. The calls that go through Get
 * create the simulation and hook it into the fixed step if that has not happened yet.
 */
#include "engine/Physics.h"

#include "engine/PhysicsWorld.h"

namespace engine {

void Physics::Init() { PhysicsWorld::Get(); }

Vector3 Physics::Gravity() { return PhysicsWorld::Get().Gravity(); }

void Physics::SetGravity(const Vector3& value) { PhysicsWorld::Get().SetGravity(value); }

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    PhysicsWorld::Get().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    // Asks without creating a simulation: with none there, no pair is ignored.
    const PhysicsWorld* w = PhysicsWorld::Existing();
    return w && w->IsIgnored(a, b);
}

Physics::Stats Physics::GetStats() { return PhysicsWorld::Get().Stats(); }

void Physics::Simulate() { PhysicsWorld::Get().Step(); }

}  // namespace engine
