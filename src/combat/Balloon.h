#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "game/PlayState.h"
#include "util/View.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace hamfall {

class Spawn;

/// A balloon: the target of the game and the lift of every enemy. A physics body that climbs at
/// its own imposed speed, sways freely sideways on its string, is pushed back into the play
/// area by side springs, loses hit points to arrows, burns down under fire and, when it bursts,
/// hands its rope joint and passengers back to its formation. The object carries the tag
/// "balloon", a rigid body and a trigger collider; its first child is its rope joint body.
class Balloon : public engine::Component {
public:
    /// The last balloon of a formation has burst (the final boss's excepted).
    static engine::Event<>& FormationCleared();

    /// The play states in which balloons are driven and burn.
    static bool IsMovingState(PlayState playState);
    /// Above the visible top, the margin after which a balloon has left the game.
    static constexpr int kEscapeMargin = 256;
    /// The lift setting at which a balloon hangs still: the climb is `speed` − this.
    static constexpr float kSpeedOffset = 80;
    /// Push and spin given to arrows welded in a balloon when it goes.
    static constexpr float kArrowReleaseForce = 3000;
    static constexpr float kArrowReleaseTorque = 300;

    /// Takes the start values: hit points, escape height, the rope joint body, the remote
    /// speed factor; boss balloons get the narrower free zone.
    void Awake() override;
    /// Takes the spawner and multiplies `speed` by the day's speed factor (once).
    void Start() override;
    /// Burn tick, imposed climb and side springs, in the play states that move balloons.
    void FixedUpdate() override;
    /// Lets effects on the balloon play on and pushes welded arrows away.
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

    /// Starts the burn with `cbackFn` called once when it destroys the balloon, or adds
    /// `hpPerSec` to a burn already under way (its callback is not kept then).
    void AddToAutoDamage(int hpPerSec, std::function<void()> cbackFn);
    /// Bursts the balloon: its sound, the rope joint handed to the formation, the formation
    /// told, then the balloon's object destroyed at the end of the frame.
    void DestroyBalloon();
    /// Pushes every arrow welded to the balloon (by a fixed joint) away from its centre.
    void ReleaseArrows();
    /// Sets the balloon's mass, and a tenth of it on its rope joint body unless that body's
    /// mass is exactly 1 (a rope already let go).
    void SetMass(float theMass);

    /// Climb setting; the vertical velocity is (`speed` − 80) × the speed factors.
    float speed = 1;
    /// Remaining hit points.
    int HP = 1;
    /// Effect object of the template (not read by the balloon).
    engine::Handle<engine::GameObject> particle;
    /// `HP` at creation: 1 a small balloon, 2 or more a big one.
    int initialHP = 1;
    bool isMagic = false;
    bool isBoss = false;
    bool isFinalBoss = false;
    /// Horizontal velocity read at the last fixed step.
    float xVel = 0;
    engine::Handle<Spawn> Spawner;
    /// Hit points lost per burn tick; 0 while not burning.
    int autoDamage = 0;
    /// Fixed-step clock time of the next burn tick.
    float timeToDamage = 0;
    /// Called once when the burn destroys the balloon.
    std::function<void()> callbackFn;
    /// The free zone between the side springs.
    float leftLimit = 256;
    float rightLimit = 1500;
    /// Visible top + 256.
    int escapeHeight = 0;
    /// The body of the balloon's first child (its rope joint), if any.
    engine::Handle<engine::Rigidbody> ballJoint;
    /// Remote tuning factor of the climb ("Balloon_speed_multiply").
    float speedMultiplier = 1;

    // ---- Tuning (content/balloons.json through the templates) -----------------------------------

    /// The free zone's right edge for boss balloons, whose ships are wide.
    float bossRightLimit = 1250;
    /// The side springs' force at an overshoot of `leftLimit` units.
    float springForce = 100000;
    /// Seconds of the fixed-step clock between two burn ticks.
    float burnTick = 1;
};

}  // namespace hamfall
