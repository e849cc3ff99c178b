#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class GameObject;
}

namespace hamfall {

/// A fly for the dragon (tag "fly"): it climbs through the scene, weaving left and right with a
/// new random sideways speed every so often and a buzz every fifth change, and is gone once it
/// rises out of the view. Shot, it flies into the dragon's mouth ("mouthPos") and is eaten.
class Fly : public engine::Component {
public:
    float baseVerticalSpeed = 100;
    /// Kept for the designers' tables; the weaving does not read it.
    float horizontalSpeedChangeRate = 1.5f;
    float maxHorizontalSpeed = 150;
    /// The dragon's mouth.
    engine::Handle<engine::GameObject> target;
    /// The sideways speed ramps from `startXSpeed` to `destXSpeed` over `duration` seconds,
    /// until the clock reaches `timeToSpeedChange`.
    float destXSpeed = 0;
    float currentXSpeed = 1;
    float startXSpeed = 1;
    float timeToSpeedChange = 0;
    float duration = 1;
    bool isActive = true;
    /// Speed changes since the last buzz.
    int sound = 0;
    /// Above this the fly has left the view.
    int escapeHeight = 0;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void ReportFields(engine::Fields& f) const override;

    /// Hit by an arrow or a bomb: flies into the dragon's mouth and is eaten on arrival (the
    /// dragon chews just before, unless it is busy firing). Nothing without a dragon.
    void KillIt();
    /// The dragon gets the fly; the fly goes.
    void FeedTheDragon();
    bool StillAlive() const { return isActive; }

    /// Kills the fly on `object` if it is still flying; whether it was (an arrow's or a bomb's
    /// hit).
    static bool HitFly(engine::GameObject& object);

    /// How fast an eaten fly flies to the mouth, units per second.
    static constexpr float kFlightSpeed = 1600;
    /// The view's top edge plus this is where a fly has escaped.
    static constexpr int kEscapeMargin = 32;
};

}  // namespace hamfall
