#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <string>
#include <vector>

namespace engine {
class AnimatedSprite;
class AnimationClip;
class ClippedSprite;
class GameObject;
class Template;
class TextLabel;
class Transform;
}  // namespace engine

namespace hamfall {

/// The dragon on the scene object "Cheerleader". It eats the flies the player shoots (they fly
/// into "mouthPos"), shows them on the fly-o-meter, and with ten of them pulses red: a touch on
/// it then spends ten and sweeps the balloons with eleven fireballs. Between times it plays the
/// clips the game queues (laughing at hit pigs, cheering at combos), one after another at the
/// event frames of its clips. One instance, reachable through GetInstance().
class Fluffy : public engine::Component {
public:
    /// Flies that load the dragon, and that one touch spends.
    static constexpr int totalFliesToFire = 10;
    /// Seconds between the fireballs of a sweep.
    float fireRate = 0.1f;
    /// A sweep is this many fireballs plus one.
    int nuberOfFireballs = 10;
    /// Degrees between successive fireballs.
    float rotationStep = 5;
    /// Where the fireballs appear.
    engine::Handle<engine::GameObject> firBallStartPos;
    const engine::Template* fireball = nullptr;
    engine::Handle<engine::ClippedSprite> flyOMeterBar;
    engine::Handle<engine::TextLabel> flyOMeterLabel;
    /// Where the spent flies' effect plays.
    engine::Handle<engine::GameObject> particleAnchor;
    int flies = 0;
    bool isLoaded = false;
    /// Angle of the first fireball of the sweep, degrees.
    float startRotation = 0;
    engine::Vector3 startPosition;
    bool isFiring = false;
    bool ableToFire = true;
    /// Fixed-step clock time of the next fireball.
    float nextBallTime = 0;
    int fireballsFired = 0;
    /// From the touch until the sweep ends.
    bool fireProcessStarted = false;
    engine::Handle<engine::AnimatedSprite> fluffyAnimated;
    std::vector<std::string> clipQueue;
    std::string lastPlayedClip = "idle";
    /// The pointing hand at the dragon in the practice.
    engine::Handle<engine::GameObject> practiceHand;
    bool isReadyButtonOnScreen = false;
    bool isPulsating = false;
    /// Phase of the pulse, 0 … 1.
    float fireReadyTimePassed = 0;
    /// Strength of the red glow over one second of the pulse.
    engine::AnimationCurve fireReadyCurve;

    /// The live dragon, nullptr when there is none.
    static Fluffy* GetInstance() { return Instance.Get(); }

    /// Flies from the game state; listens for the clips and flies the game sets.
    void Awake() override;
    /// Takes the clip handler, starts the bob and registers the touch.
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

    /// One fly more, a number more, exactly a number, refills of ten. Each refreshes the meter,
    /// checks readiness and keeps the game state's count (outside the practice).
    void AddToFlies();
    void AddSomeFlies(int amount);
    void SetFlies(int amount);
    void AddRefills(int amount);
    int GetFlies() const { return flies; }
    /// The game's count for the dragon (GameManager::DragonFliesSet): the practice's lent flies as they are,
    /// otherwise never fewer than the game state holds, which then keeps the count.
    void TakeFlies(int count);

    /// Queues a clip, or one of several.
    void PlayClip(const std::string& clipName);
    void PlayClip(const std::vector<std::string>& clipNames);
    /// Plays a clip at once.
    void PlayClipForce(const std::string& clipName);
    bool FireInProgress() const { return fireProcessStarted; }

    /// The dragon was touched: with ten flies on a dragon day in play, spends them and fires.
    void OnDragonTouched();
    /// Stops the pulse when fewer than ten flies are left.
    void KillAnim();
    /// Shows or hides the dragon; a hidden one forgets its queue and any sweep.
    void Show(bool shown);
    /// Aims and starts the sweep (the "StartTheFire" frame of the "fire" clip).
    void LaunchSweep();
    /// The clip handler: runs at every event frame of the dragon's clips.
    void OnClipEvent(const std::string& eventText);

    /// The sweep's aim: the highest balloon between y 0 and 1200; (0, 0) when balloons are all
    /// out of that band; (0, 1200) with none.
    static engine::Vector3 AimPoint();

private:
    engine::Subscription clipRequests;
    engine::Subscription fliesHanded;
    static engine::Handle<Fluffy> Instance;

    void UpdateFlyOMeter();
    void CheckIfReadyToFire();
    /// Hands the count to the game state, which saves it; not in the practice, whose flies are
    /// lent.
    void StoreFlies();
    void ShootFireball(float angle);
    void SetColor(float r, float g, float b);
    void ShowFlyOMeter(bool shown);
    void PlayNow(const std::string& clipName);

    bool registered = false;
};

}  // namespace hamfall
