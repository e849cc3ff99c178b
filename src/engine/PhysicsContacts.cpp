/*
 * Keeps a map of touching trigger pairs and a list of new ones. Box2D's callbacks and the layer's
 * tests both go through Touch, which queues a begin when a pair is first inserted. EndStep erases
 * the pairs nothing holds, so it must run after both sources have reported for the step.
 */
#include "engine/PhysicsContacts.h"

#include "engine/Collider.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// A transient end is held over two steps: Box2D pairs the fixtures again within one, and the
// second is slack.
constexpr std::uint8_t kGraceSteps = 2;
}  // namespace

// Order-free: serials 7 and 3 give the same key as 3 and 7.
std::uint64_t PhysicsContacts::Key(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

PhysicsContacts::Pair& PhysicsContacts::Touch(Collider& a, Collider& b, bool& began) {
    auto [it, inserted] = pairs.try_emplace(Key(a.serial, b.serial));
    Pair& p = it->second;
    began = inserted;
    if (inserted) {
        p.a = a.serial;
        p.b = b.serial;
        begins.push_back({&a, &b});
    }
    return p;
}

void PhysicsContacts::Box2DBegan(Collider& a, Collider& b) {
    bool began;
    Pair& p = Touch(a, b, began);
    // A count, because two colliders with several fixtures can have several Box2D contacts at
    // once.
    ++p.box2d;
    p.grace = 0;
}

void PhysicsContacts::Box2DEnded(const Collider& a, const Collider& b, bool transient) {
    auto it = pairs.find(Key(a.serial, b.serial));
    if (it == pairs.end()) return;
    Pair& p = it->second;
    // Box2D also ends contacts it began as solid ones (before a trigger switch): not counted.
    if (p.box2d > 0) --p.box2d;
    if (p.box2d == 0 && transient) p.grace = kGraceSteps;
}

void PhysicsContacts::LayerTouched(Collider& a, Collider& b) {
    bool began;
    Pair& p = Touch(a, b, began);
    p.layerStamp = stamp;
}

void PhysicsContacts::EndStep() {
    for (auto it = pairs.begin(); it != pairs.end();) {
        Pair& p = it->second;
        // Judged before grace counts down: a grace of 2 survives two calls and the pair goes in
        // the third.
        const bool held = p.box2d > 0 || p.layerStamp == stamp || p.grace > 0;
        if (p.box2d > 0) {
            p.grace = 0;
        } else if (p.grace > 0) {
            --p.grace;
        }
        it = held ? std::next(it) : pairs.erase(it);
    }
}

void PhysicsContacts::Forget(const Collider& c) {
    std::erase_if(pairs, [&](const auto& entry) { return entry.second.a == c.serial || entry.second.b == c.serial; });
}

std::vector<PhysicsContacts::Begin> PhysicsContacts::TakeBegins() {
    // Leaves begins empty, so contacts queued while these are delivered wait for the next call.
    std::vector<Begin> out;
    out.swap(begins);
    return out;
}

void PhysicsContacts::Clear() {
    pairs.clear();
    begins.clear();
}

}  // namespace engine
