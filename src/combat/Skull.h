#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <vector>

namespace engine {
class GameObject;
class Template;
class Transform;
}  // namespace engine

namespace hamfall {

/// A hunter: it flies to the nearest pig that no other skull has claimed, eats it (the pig dies
/// and drops its treasure), and vanishes in a puff. With no prey in sight it drifts up and to
/// the right, and gives up ten seconds after it came.
class Skull : public engine::Component {
public:
    /// The effect created where the skull vanishes; none: it just goes.
    const engine::Template* endParticle = nullptr;
    /// The pig it chases.
    engine::Handle<engine::GameObject> targetPig;
    /// The pigs seen at the last search.
    std::vector<engine::Handle<engine::GameObject>> allPigs;
    /// Where the current chase began.
    engine::Vector3 statPos{0, 0, 0};
    /// From there to the prey when the chase began.
    float distance = 0;
    /// Fixed-step clock times: the chase began, the skull came.
    float startTime = 0;
    float birthTime = 0;
    /// Units per second.
    float speed = 1000;
    bool eating = false;
    /// Fixed-step clock time at which the meal is over.
    float eatingFinished = 0;
    /// Fixed-step clock time of the next chewing hop.
    float jumpAnimTimer = 0;

    // Settings of the template (content/pickups.json).
    /// Seconds after its coming at which a skull without prey gives up.
    float giveUpAfter = 10;
    /// Nearer than this (in the x–y plane) to its prey it eats.
    float eatRadius = 25;
    /// Seconds a meal lasts.
    float eatingTime = 1.5f;
    /// Depth of the chase, in front of the pigs.
    float chaseDepth = -20;
    /// The chewing hop: every this many seconds, this high for one step.
    float hopInterval = 0.1f;
    float hopHeight = 15;
    /// Drift per step without prey, while left of and below the limit.
    engine::Vector3 drift{10, 5, 0};
    engine::Vector3 driftLimit{2200, 1600, 0};
    /// Seconds the end effect stays before it is cleared away.
    float endParticleLifetime = 2;

    /// Notes when it came.
    void Awake() override;
    /// Looks for a prey from where it was placed.
    void Start() override;
    /// Chases, eats, or drifts and searches.
    void FixedUpdate() override;
    void ReportFields(engine::Fields& f) const override;

    /// Picks the nearest live pig no other skull has claimed and claims it. False once the
    /// skull has searched for longer than it may (it should go); true otherwise, prey or not.
    bool GetClosestPig();

private:
    /// The end effect where the skull is, then the skull goes.
    void Vanish();
};

}  // namespace hamfall
