#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "ui/HandDirections.h"

namespace engine {
class GameObject;
class Sprite;
class Template;
}  // namespace engine

namespace hamfall {

class Loop;

/// The hand that points at a control until the player uses it. It makes its hand sprite on
/// creation, invisible; `SetupHand` places it 125 units diagonally off its target, turned to
/// point at it, and `StartTheAction` shows it (after a delay of game time) nudging towards the
/// target once a second, optionally blinking in real time. Its owner destroys it.
class PointingHand : public engine::Component {
public:
    /// The hand sprite's template: a sprite with a Loop mover.
    const engine::Template* handObject = nullptr;
    /// The direction set on creation.
    HandDirections handDirection = HandDirections::BL;
    /// The hand sprite made from `handObject`, a child of this object.
    engine::Handle<engine::GameObject> hand;
    engine::Handle<engine::Sprite> handSprite;
    /// Seconds of game time `StartTheAction` waits.
    float delayToStart = 0;
    /// Shown and moving.
    bool isPointing = false;
    /// Real seconds since pointing began.
    float pointingTime = 0;
    float timeToShow = 0;
    float timeToHide = 0;
    float shownDuration = 0;
    float hiddenDuration = 0;
    /// The hand blinks.
    bool hasShowHideCycle = false;
    float _timeAtCurrentFrame = 0;
    float _timeAtLastFrame = 0;
    float deltaTime = 0;

    /// Turns and places the hand for `hDir` and sets up its nudge; a value outside the
    /// directions changes nothing but the scale, which it keeps.
    void SetupHand(HandDirections hDir);
    /// Starts pointing after `delay` seconds of game time (at once for 0 or less).
    void StartTheAction(float delay);
    /// From now on shown for `sDuration`, hidden for `hDuration`, over and over (real time).
    void SetupShowHideCycle(float sDuration, float hDuration);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

private:
    void StartPointing();
    void StopPointing();
    engine::Routine DelayedStart(float delay);
    void SetHandAlpha(float alpha);
    Loop* HandLoop() const;
};

}  // namespace hamfall
