#pragma once

#include "combat/BaseComplex.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace hamfall {

class Tween;

/// Where the final boss is in its battle. `INACTIVE` is never entered.
enum class FinalBossState { ACTIVE = 0, INACTIVE = 1, BECOME_ACTIVE = 2, BECOME_INACTIVE = 3 };

/// The king's flying machine of the final battle (template "FinalBoss", tag "finalboss"). It
/// wanders over the top of the view; every second balloon lost sends it off to the back while
/// the day script sends waves of formations, and the script calls it back when they are gone.
/// Its last balloon makes it a wreck that shakes away showering treasures before the winner
/// scene; when the battle's time runs out first it flees. Its balloons are its direct children.
class FinalBoss : public BaseComplex {
public:
    /// Where it flies off to: behind the top left of the view.
    static constexpr engine::Vector3 kRetreatTarget{-300, 1520, 480};
    static constexpr engine::Vector3 kExitTarget{-300, 1520, 100};
    static constexpr float kWanderSpeed = 200;
    static constexpr float kRetreatSpeed = 400;
    static constexpr float kWreckSpeed = 80;
    /// The wreck's exit never takes longer than this.
    static constexpr float kLongestExit = 6;
    static constexpr float kEscapeTime = 3;
    /// Its depth in the battle, and where its showered treasures fall.
    static constexpr float kBattleDepth = 100;
    static constexpr float kTreasureDepth = 110;
    static constexpr float kShakeEvery = 0.06f;
    static constexpr float kTreasureDrag = 3;
    /// The showered treasures are drawn from the first this many templates.
    static constexpr int kShowerKinds = 9;
    /// Bursts between two retreats.
    static constexpr int kBurstsPerRetreat = 2;

    /// Starts wandering with its rotor running.
    void Start() override;
    /// The wreck's shake and its shower of treasures.
    void FixedUpdate() override;
    void ReportFields(engine::Fields& f) const override;

    /// Flies to a random point of its range, and on from there.
    void SetNewPosition();
    /// The highest local y it wanders to: maxY, or lower where its balloons would rise into the
    /// HUD's strip at the top of the view (the treasures and the score plate).
    float HighestWander() const;
    /// Flies its local position to `newPos` at `speed` units a second; with `loop`, wanders on
    /// once there.
    void SetNewPosition(engine::Vector3 newPos, bool loop, float speed);
    /// One of its balloons has burst (it has already left the set): a retreat at every second
    /// burst while active, the defeat at the last.
    void OneBalloonDestroyed();
    /// The battle's waves are gone: back into the battle (if it had retreated).
    void RestartBoss();
    /// The battle's time is up: it flies away.
    void FinalEscape();
    /// The battle is won: saved, and on to the winner scene.
    void YouAreTheWinner();

    FinalBossState state = FinalBossState::BECOME_ACTIVE;
    /// The range of its wandering, local coordinates.
    float minX = -480;
    float maxX = 484;
    float minY = 420;
    float maxY = 996;
    engine::Handle<Tween> tween;
    /// Bursts since the last retreat began.
    int destroyedBalls = 0;
    bool escaping = false;
    float shakeTimer = 0;
    float elapsedTime = 0;
    /// The treasure templates showered by the wreck (nine or more).
    std::vector<const engine::Template*> treasures;
    bool isDefeated = false;
    /// The balloons' strings: each balloon's knot and the point of the machine it is tied to.
    std::vector<std::pair<Part, Part>> strings;

protected:
    /// Ties the strings, so that a burst balloon's string hangs from the machine.
    void SetUpParts() override;

private:
    /// Stops the tween's moves at once and lets a fresh one take over.
    void DropTween();
    void DropTreasure();
};

}  // namespace hamfall
