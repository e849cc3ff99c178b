#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "game/ArrowTypes.h"

#include <functional>
#include <string>

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Template;
}  // namespace engine

namespace hamfall {

class Balloon;

/// The projectile of every arrow, fireball and shuriken: a physics body with a trigger that
/// resolves each hit itself. It bursts or damages balloons and passes on through them while it
/// has power left, welds into what it cannot pass (balloons, pigs, platforms, shields), burns
/// balloons when it is a fire arrow, scores every hit with a floating label, drives the score
/// multiplier, reports the shot's accuracy and reports several balloons burst by one shot as a
/// combo. The arrows of a multi fan report to the first one, so a shot is scored as one.
/// The object carries the tag "arrow".
class Arrow : public engine::Component {
public:
    /// What the arrows report to the achievements.
    /// An arrow of a kind burst a balloon (the kind as `ArrowTypes`).
    static engine::Event<int>& BalloonShot();
    /// An arrow hit a pig.
    static engine::Event<>& PigShot();
    /// An arrow hit a falling pig.
    static engine::Event<>& FallingPigShot();
    /// One shot burst this many balloons, 2 to 8, where 8 stands for eight or more.
    static engine::Event<int>& ComboShot();

    /// Where a parent arrow waits, out of every collider's depth, for its children.
    static constexpr float kParkedZ = 1500;
    /// Where an arrow that hit an obstacle goes before it welds (behind the obstacle's art).
    static constexpr float kObstacleZ = -57;
    /// Depth of a score label and of a final-boss balloon's hit arrow and gas leak.
    static constexpr float kScoreLabelZ = -25;
    static constexpr float kFinalBossArrowZ = 102;
    static constexpr float kFinalBossLeakZ = 80;
    /// Above the visible top, the margin after which an arrow has left the game.
    static constexpr int kEscapeMargin = 64;
    /// A pig falling faster than this (vertical velocity below its negative) is a falling pig.
    static constexpr float kFallingPigSpeed = 800;
    /// The colour of every score label (RGB 255, 235, 4).
    static constexpr float kLabelR = 1, kLabelG = 0.92156863f, kLabelB = 0.015686275f;

    /// Starts with no parent, no children and the escape height from the visible top.
    void Awake() override;
    /// Clears the shot's counts.
    void Start() override;
    /// Destroys the arrow once it has left the view (ending a run of balloons when it burst none).
    void FixedUpdate() override;
    /// The hit rules.
    void OnTriggerEnter(engine::Collider& other) override;
    /// A child that goes without having reported (cleared with the day, stuck in a shield) still
    /// reports, so its parent is never left waiting.
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

    /// Sticks the arrow into `c`'s body (or, for a collider without a body, into the world):
    /// reports the shot, hangs the arrow under gravity and reports its combo.
    void WeldArrow(engine::Collider& c);
    /// Bursts the balloon `o` with the effect that suits the balloon and this kind.
    void BalloonDestroyed(engine::GameObject* o);
    /// Adds `score` to the day and shows it as a floating label at (x, y, z).
    void AddScoreWithLabel(int score, float x, float y, float z);
    /// Reports the combo of `balloonsDestroyed`, if any (exactly one report).
    void TrickShots();
    /// Ends the arrow: reports to its parent, and either reports the whole shot and destroys
    /// the arrow, or, with children still flying, parks it at z = 1500 to wait for them.
    void DestroyThisArrow();
    /// A child of this shot is done: its balloons and hits join this arrow's.
    void ChildFinished(int balloonsDestroyedByChild, int goodHitsByChild);
    /// One more arrow reports to this one.
    void AddChild() { ++nrOfChildren; }
    /// The balloon this fire arrow burns has burst: its score again, a fire shot, the end.
    void FireArrowCallback();
    /// Makes this arrow report to `parent` (its `ChildFinished`) and counts it there.
    void SetParent(Arrow& parent);

    // ---- Fields ---------------------------------------------------------------------------------

    ArrowTypes type = ArrowTypes::normal;
    /// Power: hit points taken per hit, and the budget for passing through balloons.
    int HP = 1;
    /// Burn damage per tick of a fire arrow.
    int HpPerSec = 1;
    /// Still flying and able to hit.
    bool isActive = true;
    /// Launch speed, units per second.
    float ArrowSpeed = 3;
    /// Sound played at launch.
    std::string clipId;
    /// The parent arrow's `ChildFinished`, for arrows of a shot of several.
    std::function<void(int, int)> reportToParent;
    /// A fire arrow waiting for its burning balloon to burst.
    bool isCallbacActive = false;
    /// The floating score text.
    const engine::Template* scoreLabel = nullptr;
    int scoreToAdd = 0;
    int balloonHPBeforeHit = 0;
    int nrOfChildren = 0;
    int childrenFinished = 0;
    /// Not read.
    bool isDestroyed = false;
    /// Balloons burst by this shot so far (own and reported by children).
    int balloonsDestroyed = 0;
    /// Hits on targets by this shot so far.
    int goodHits = 0;
    /// Visible top + 64.
    int escapeHeight = 0;

private:
    /// Calls `reportToParent` once; later calls (a destroyed child that already reported) do
    /// nothing.
    void ReportToParent();
    void HitBalloon(engine::Collider& c, engine::GameObject& o);
    void HitBody(engine::Collider& c, engine::GameObject& o, const std::string& tag);
    void HitShield(engine::GameObject& o);
    engine::Rigidbody* Body() const;
    bool reported = false;
    bool finished = false;
    /// A top-level arrow welded while its fan still flies: the shot is reported when the last
    /// child has reported, as one accuracy entry and one combo.
    bool awaitingChildren = false;
    /// The shot's accuracy entry has been made; it is never made twice.
    bool shotReported = false;
    void ReportShot();
    /// The balloon a waiting fire arrow burns: when another arrow bursts it first, its burn
    /// callback never comes, and the arrow stops waiting.
    engine::Handle<Balloon> burning;
};

}  // namespace hamfall
