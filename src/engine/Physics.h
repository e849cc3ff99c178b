#pragma once

#include "engine/Vector3.h"

#include <cstddef>

namespace engine {

class Collider;

/// The simulation's settings and the operations on pairs of colliders. The simulation is Box2D
/// in the x–y plane, stepped once per fixed step after every FixedUpdate; the contact and
/// joint-break calls of a step are made after it, so they may create, change or destroy
/// bodies, colliders and joints freely. Nothing travels more than 200 units in one step (10000
/// units per second): that is Box2D's own limit.
class Physics {
public:
    /// Box2D works in metres: this many world units to the metre, inside the layer only.
    static constexpr float kUnitsPerMetre = 100;

    /// Hooks the simulation into the world's fixed step. Bodies and colliders do it themselves
    /// when they first appear; after `World::Reset()` the next one starts a fresh simulation.
    static void Init();

    /// World units per second², −981 on y by default (9.81 m/s² at 100 units to the metre).
    static Vector3 Gravity();
    static void SetGravity(const Vector3& value);

    /// Makes the two colliders pass through each other (or touch again with `ignore` false),
    /// triggers included; a contact between them ends at once.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    /// What the simulation holds now, for tests and the benchmark.
    struct Stats {
        std::size_t bodies = 0;
        std::size_t fixtures = 0;
        std::size_t joints = 0;
        std::size_t triggerPairs = 0;  // trigger contacts touching now
    };
    static Stats GetStats();

    /// Runs one fixed step of the simulation now, contact calls included (the world does this
    /// itself; for benchmarks and tools that step the simulation alone).
    static void Simulate();
};

}  // namespace engine
