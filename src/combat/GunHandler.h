#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Vector3.h"

#include <array>
#include <functional>
#include <string>

namespace engine {
class Collider;
class GameObject;
class Sprite;
class Template;
class Transform;
}  // namespace engine

namespace hamfall {

class GameManager;
class Spawn;

/// Turns a drag into a shot. On the gun's handle ("GunHandle", a child of the turning "Gun"):
/// while a finger drags, the gun turns and the handle slides back; when it lifts, the handle
/// snaps back and the loaded kind is fired along the gun's axis, one arrow of that kind is used
/// up, and the gun reloads and later swings back to rest. In control mode 0 the finger must
/// begin on the gun; in mode 1 the gun takes the free finger that began anywhere else.
/// While it lives it serves the game manager's `loadArrow`.
class GunHandler : public engine::Component {
public:
    /// The gun fired in a practice, where no arrow is used up.
    static engine::Event<>& PracticeArrowFired();

    /// The aim never rests between these two angles (z, degrees).
    static constexpr float kLowestAim = 5;
    static constexpr float kHighestAim = 285;
    /// A drag this long turns the gun all the way; the handle slides half of it.
    static constexpr float kFullDrag = 250;
    static constexpr float kHandleSlide = 0.5f;
    /// Drags up to this long do not aim; releases this close to the press do not fire.
    static constexpr float kDeadDrag = 10;
    static constexpr float kShortestShot = 50;
    /// Where the loaded arrow sits ready, and where it hides while the gun reloads.
    static constexpr engine::Vector3 kLoadedPosition{-102, 64, 10};
    static constexpr engine::Vector3 kUnloadedPosition{-8, 64, 10};
    static constexpr float kLoadTime = 0.5f;
    /// Arrows leave the gun at this depth.
    static constexpr float kLaunchZ = 1;
    /// The multi fan: first offset (plain, upgraded) and the step between arrows, degrees.
    static constexpr float kFanStartPlain = -2.5f;
    static constexpr float kFanStartUpgraded = -5;
    static constexpr float kFanStep = 5;

    /// Listens for the kind the game sets and looks the loaded-arrow pictures up (so a kind chosen before the first
    /// frame already shows).
    void Awake() override;
    /// Finds its gun and partners, hides the laser guide, takes the control mode and loads.
    void Start() override;
    /// Reload, finger, swing-back and aim.
    void Update() override;
    /// Leaves the touch tracker; the latest gun made answers the game from then on.
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

    /// Mode 0 registers the gun's collider with the touch tracker; any other mode unregisters.
    void SetControlMode(int mode);
    /// Mode 0's handler: takes a finger that began on the gun while the gun is free to aim.
    void StartTouchTracking(const engine::Touch& t);
    /// A touch's world point to DownHandler / UpHandler.
    void DownHandlerTouch(const engine::Touch& t);
    void UpHandlerTouch(const engine::Touch& t);
    /// Begins a drag at a world point (not while the game is paused).
    void DownHandler(float x, float y, float z);
    /// Ends a drag: the handle snaps back, and a loaded gun fires and starts its reload.
    void UpHandler(float x, float y, float z);
    /// Fires the loaded kind for a release at `endPos`.
    void FireArrow(engine::Vector3 endPos);
    /// A copy of `arrowTemplate` at `position` (z 1) turned `rotation` degrees, flying opposite
    /// to `force` at its speed, with its launch sound; nullptr without a template.
    engine::Transform* LaunchArrow(const engine::Template* arrowTemplate, engine::Vector3 force,
                                   engine::Vector3 position, float rotation);
    /// Shows the current kind's picture (its upgraded one when upgraded), then LoadNewArrow.
    void SetLoadedArrow();
    /// Slides the loaded arrow out when the kind has arrows; the gun is ready again.
    void LoadNewArrow();
    /// The aiming line, opaque at once, fading out over `duration` seconds of game time.
    void ShowLaserGuide(float duration);

    /// The z angle the aim of a drag gives: `savedZ` + `ratio` × the angle of `aim` seen from
    /// `savedZ`, brought into 0…360 and kept out of the forbidden range.
    static float AimAngle(engine::Vector3 aim, float savedZ, float ratio);
    /// `z` (0…360) kept out of the range between 5 and 285 degrees.
    static float ClampAim(float z);
    /// One swing-back step from `z` (0…360) towards rest.
    static float SwingBack(float z);
    /// The kind chosen after `kind` ran out: the nearest below with arrows, else the highest
    /// with arrows; -1 when none has.
    static int NextKind(const std::array<int, 5>& ammunition, int kind);

    // ---- Fields ---------------------------------------------------------------------------------

    /// Normal, multi, fire, metal, heavy, then their upgraded versions.
    std::array<const engine::Template*, 10> arrows{};
    /// The arrow shown loaded in the gun.
    engine::Handle<engine::GameObject> loadedArrowSprite;
    std::string normalArrowSprite, doubleArrowSprite, fireArrowSprite, metalArrowSprite, heavyArrowSprite;
    std::string normalUpgrArrowSprite, doubleUpgrArrowSprite, fireUpgrArrowSprite, metalUpgrArrowSprite,
        heavyUpgrArrowSprite;
    /// The aiming line of the laser pickup.
    engine::Handle<engine::Sprite> laserGuide;
    engine::Vector3 mouseDownPos;
    engine::Vector3 touchEndPos;
    bool isMouseDown = false;
    engine::Vector3 savedRotation;
    engine::Handle<engine::GameObject> gun;
    engine::Handle<GameManager> Manager;
    engine::Handle<Spawn> Spawner;
    /// The arrow selector on "ArrowButtonContainer" (reached through IArrowButtons).
    engine::Handle<engine::Component> radioGroupScript;
    float rotateRatio = 0;
    float reloadRate = 0.5f;
    float reTurnDelay = 2;
    float nextFireTime = 0;
    float reTurnTime = 0;
    bool readyToFire = true;
    engine::Handle<engine::Sprite> loadedArrowSpriteBase;
    int normalId = -1, doubleId = -1, fireId = -1, metalId = -1, heavyId = -1;
    int normalUpgrId = -1, doubleUpgrId = -1, fireUpgrId = -1, metalUpgrId = -1, heavyUpgrId = -1;
    int fingerId = -1;
    engine::Touch touch;
    bool practiceHandDestroyed = false;
    /// The multi fan (content): the first arrow's offset, plain and upgraded, and the step.
    float fanStartPlain = kFanStartPlain;
    float fanStartUpgraded = kFanStartUpgraded;
    float fanStep = kFanStep;

private:
    void LookUpSpriteIds();
    void ListenToTheGame();
    /// Removes the hand shown at the shop when the gun ran dry, once the gun has arrows again.
    void TakeAwayDryGunHand();
    /// Puts the loaded arrow at `local` at once, ending any slide under way.
    void PlaceLoadedArrow(engine::Vector3 local);
    /// The finger's world point: the origin of the camera's ray through it.
    static engine::Vector3 WorldPoint(engine::Vector2 screen);
    engine::Transform* Gun() const;
    /// The handle's own collider, else the one on the gun it turns.
    engine::Collider* TouchCollider() const;
    bool ControlModeOne() const;
    /// The mode last set, so the collider is registered under this object's name only by it.
    bool registered = false;
    /// The gun that loads the kinds the game sets: the latest one made.
    static engine::Handle<GunHandler> hookedGun;
    /// Loads each kind the game manager sets, while this is the answering gun.
    engine::Subscription arrowTypeSet;
    /// The hand this gun put at the shop when it ran dry (the day's clean-up may take it first).
    engine::Handle<engine::GameObject> dryGunHand;
};

}  // namespace hamfall
