#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <array>
#include <string>

namespace engine {
class AnimatedSprite;
class GameObject;
class Rigidbody;
class Sprite;
struct AnimationClip;
}  // namespace engine

namespace hamfall {

/// A pig: the passenger of every enemy. A physics body carrying one of the player's treasures
/// (a child sprite with a `Treasure`), which it drops when it starts to fall; it blinks and
/// squeals while idle, pulls faces when hit, can be turned into ham, and leaves the game when
/// it floats out at the top. Arrows find pigs by the tag "pig".
class Pig : public engine::Component {
public:
    /// Above the visible top, the margin after which a pig has left the game.
    static constexpr int kEscapeMargin = 64;
    /// The treasure's throw when the pig falls, and when a skull takes the pig (to the left).
    /// Single-precision values one step beyond −450 and −900.
    static constexpr float kDropVelocityX = -450.00003f;
    static constexpr float kDropVelocityY = 1500;
    static constexpr float kSkullDropVelocityX = -900.00006f;
    /// A lively spin of 7 radians per second, in the engine's degrees.
    static constexpr float kDropSpin = 7 * 57.2957795f;
    static constexpr float kDroppedTreasureDrag = 2;
    /// Name of the ham sprite in the pig's collection.
    static constexpr const char* kHamSprite = "ham_and_sausage";
    static constexpr const char* kHamSpriteFallback = "pig_ham";

    /// Takes its body and sprites, picks the treasure it carries, hooks its animation events.
    void Awake() override;
    /// Panic when falling, calm again when not, gone above the top.
    void FixedUpdate() override;
    /// The next blink, when its time has come.
    void Update() override;
    /// Lets effects on the pig play on.
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

    /// Drops the treasure as a falling pig does.
    void DetachTreasure();
    /// Drops the treasure, thrown to the left when `skull` (a skull took the pig), else up and
    /// to the left: it gets its own body and counts as stolen again only after a second.
    void DetachTreasure(bool skull);
    /// Kills the pig with one of its dying squeals.
    void KillIt();
    /// Kills a live pig: it drops its treasure and, with `withAnim`, plays its dying clip.
    void KillIt(bool withAnim);
    /// A fire hit: a live pig becomes ham and dies.
    void TurnIntoHam();
    /// The bomb's blast face, on a live pig that is not a boss.
    void ShockThatPiggie();
    /// An arrow hit: the next of the three hit faces (the third again from then on).
    void HitThePig();
    /// Animation events: back to blinking at the end of a face; a squeal now and then as a
    /// blink begins ("blinkstart").
    void PlayIdle(engine::AnimatedSprite& sprite, const engine::AnimationClip& clip, int frameNum);

    /// Vertical velocity below which the pig counts as falling.
    float PanicAtVelocity = -10;
    /// The carried treasure sprite (a child with a `Treasure`); empty once dropped.
    engine::Handle<engine::GameObject> TreasureSprite;
    /// A boss ship's pig: no treasure, no panic, not sent back to blinking, not shocked.
    bool isBoss = false;
    bool isAlive = true;
    /// Claimed by a chasing skull.
    bool isDying = false;
    /// In panic now.
    bool isFalling = false;
    /// Arrow hits taken, counted up to 3.
    int hitCounter = 0;
    engine::Handle<engine::Sprite> pigBase;
    engine::Handle<engine::AnimatedSprite> pigAnimBase;
    /// Sprite id of the ham in the pig's collection.
    int hamSpriteId = -1;
    /// Sprite names of the seven treasures a pig may carry.
    std::array<std::string, 7> TreasuresNames{"treasure1", "treasure2", "treasure3", "treasure4",
                                              "treasure5", "treasure6", "treasure7"};
    /// Their sprite ids in the treasure sprite's collection.
    std::array<int, 7> TrasureIds{-1, -1, -1, -1, -1, -1, -1};
    engine::Handle<engine::Sprite> TreasureBase;
    /// Visible top + 64.
    int escapeHeight = 0;
    engine::Handle<engine::Rigidbody> body;
    /// The share of the world's gravity that pulls the pig: above 1 it drops with weight.
    float gravityScale = 1;
    /// Seconds of open eyes between two blinks, drawn between these.
    float blinkIntervalMin = 2;
    float blinkIntervalMax = 5;

private:
    /// A clip played once has ended: after a blink the eyes stay open for a while.
    void FaceEnded(const engine::AnimationClip& clip);
    /// Game time of the next blink; negative while none is due.
    float nextBlink = -1;
    /// Plays a clip on the animated sprite, if there is one.
    void PlayClip(const std::string& clip);
};

}  // namespace hamfall
