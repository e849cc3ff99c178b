#pragma once

#include "engine/Handle.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Collider;

/// The trigger contacts touching now, fed by two sources: Box2D's own contacts and the layer's
/// tests (sweeps of fast bodies, and the pairs with no dynamic body, which Box2D never pairs).
/// A pair is touching while either source says so; it begins (and its call is queued) when it
/// goes from untouching to touching, so a pair that both sources report still begins once.
/// Engine-internal.
class PhysicsContacts {
public:
    /// One contact begin, delivered after the step.
    struct Begin {
        Handle<Collider> a;
        Handle<Collider> b;
    };

    /// A new step: the layer's reports of the last step become history.
    void BeginStep() { ++stamp; }
    /// Box2D began a contact between the two.
    void Box2DBegan(Collider& a, Collider& b);
    /// Box2D ended one. `transient` marks an end that Box2D will undo at the next step (a body
    /// changed type, a fixture remade): the pair stays touching for that long.
    void Box2DEnded(const Collider& a, const Collider& b, bool transient);
    /// The layer found the two touching in this step.
    void LayerTouched(Collider& a, Collider& b);
    /// Drops the pairs that no source holds any more.
    void EndStep();
    /// The collider left the simulation: its pairs end silently.
    void Forget(const Collider& c);

    /// The begins of the step, taken out.
    std::vector<Begin> TakeBegins();
    std::size_t TouchingCount() const { return pairs.size(); }
    void Clear();

private:
    struct Pair {
        int box2d = 0;                 // Box2D contacts touching between the two
        std::uint32_t layerStamp = 0;  // the step in which the layer last found them touching
        std::uint8_t grace = 0;        // steps a transient end is held over
        std::uint32_t a = 0, b = 0;    // the colliders' serials
    };
    static std::uint64_t Key(std::uint32_t a, std::uint32_t b);
    Pair& Touch(Collider& a, Collider& b, bool& began);

    std::unordered_map<std::uint64_t, Pair> pairs;
    std::vector<Begin> begins;
    std::uint32_t stamp = 1;
};

}  // namespace engine
