/*
 * Resolves what an arrow does on contact and keeps the books for the shot it belongs to.
 * OnTriggerEnter sorts a contact by tag, and the hit methods apply damage, set the score and
 * either let the arrow fly on, weld it or end it. Arrows of a fan are linked by SetParent: a child
 * hands its balloon and hit counts to the parent once, and the parent makes the accuracy and combo
 * reports. A parent that ends early is parked until its children are done, while one that has
 * welded waits for the last report in ChildFinished. The flags finished, reported and shotReported
 * keep these paths from ending or reporting twice.
 */
#include "combat/Arrow.h"
#include "util/View.h"

#include "combat/Balloon.h"
#include "combat/CombatTags.h"
#include "combat/Fly.h"
#include "combat/Pig.h"
#include "combat/Shield.h"
#include "engine/Collider.h"
#include "engine/Fields.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/TextLabel.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/ParticleFX.h"
#include "game/Spawn.h"
#include "util/Tween.h"

#include <cmath>
#include <string>
#include <vector>

namespace hamfall {

namespace {

// A score label rises this far while it fades, then goes.
constexpr float kLabelRise = 90;
constexpr float kLabelLife = 1.1f;
// The fade lasts the rest of the label's life, 1.1 - 0.5 = 0.6, so it ends together with the rise.
constexpr float kLabelFadeDelay = 0.5f;
// The pig sounds start when the dragon is in the game (day 4 on).
constexpr int kLastDayWithoutDragon = 2;

// These helpers do nothing when their manager does not exist, so the hit code can call them
// without checking.
void Play(const std::string& id, engine::GameObject* parent = nullptr) {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound(id, parent, false);
}

void Play(const std::vector<std::string>& ids) {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound(ids, nullptr, false);
}

void Effect(const std::string& id, engine::Vector3 at, float rotation = 0, engine::Transform* parent = nullptr) {
    if (ParticleFX* fx = ParticleFX::GetInstance()) fx->PlayParticleEffect(id, at, rotation, parent);
}

GameManager* Manager() { return GameManager::GetInstance(); }

}  // namespace

// The event is a function-local static: it is created on first use and shared by all arrows, so
// listeners subscribe once rather than per arrow. The three events below work the same way.
engine::Event<int>& Arrow::BalloonShot() {
    static engine::Event<int> e;
    return e;
}

engine::Event<>& Arrow::PigShot() {
    static engine::Event<> e;
    return e;
}

engine::Event<>& Arrow::FallingPigShot() {
    static engine::Event<> e;
    return e;
}

engine::Event<int>& Arrow::ComboShot() {
    static engine::Event<int> e;
    return e;
}

// Clears the parent link and the child count, so SetParent and AddChild must come after Awake or
// their effect is lost. The escape height is taken once: a visible top of 1536 gives 1600, and a
// later change of the view does not move it.
void Arrow::Awake() {
    reportToParent = nullptr;
    isCallbacActive = false;
    nrOfChildren = childrenFinished = 0;
    isDestroyed = false;
    escapeHeight = View::TopEdge() + kEscapeMargin;
}

// Counts gathered before Start are discarded.
void Arrow::Start() { balloonsDestroyed = goodHits = 0; }

engine::Rigidbody* Arrow::Body() const { return GetGameObject().GetComponent<engine::Rigidbody>(); }

void Arrow::FixedUpdate() {
    if (finished) return;
    // The handle reads empty once the balloon is gone. The arrow then stops waiting for a burn
    // callback and is subject to the bounds test again in this same step.
    if (isCallbacActive && !burning) isCallbacActive = false;
    if (isCallbacActive) return;
    const engine::Vector3 p = GetTransform().Position();
    // A parked parent that is out of bounds comes through here again on later steps. ChildFinished
    // only adds up its counts, so this repeated call to DestroyThisArrow is what finally ends it
    // after its last child.
    if (p.x < 0 || p.y < 0 || p.x > 2048 || p.y > static_cast<float>(escapeHeight)) {
        if (balloonsDestroyed == 0)
            if (GameManager* gm = Manager()) gm->ResetScoreMultiplier();
        DestroyThisArrow();
    }
}

void Arrow::OnTriggerEnter(engine::Collider& other) {
    if (finished) return;
    engine::GameObject& o = other.GetGameObject();
    const std::string& tag = o.Tag();
    // Cleared per contact, so a hit that gives no score, such as a fly or a shield, does not show
    // the previous hit's score again.
    scoreToAdd = 0;
    if (tag == tags::kBalloon && isActive) {
        HitBalloon(other, o);
    } else if (tag != tags::kArrow) {
        if (tag != tags::kTriggerArea && tag != tags::kFly && tag != tags::kShield && tag != tags::kJoin && isActive) {
            HitBody(other, o, tag);
        } else if (tag == tags::kFly && isActive) {
            // The arrow is spent only when HitFly accepts the hit; otherwise it flies on.
            if (Fly::HitFly(o)) {
                goodHits += 1;
                Effect("FLY_HIT", o.GetTransform().Position());
                DestroyThisArrow();
            }
        } else if (tag == tags::kShield && isActive) {
            HitShield(o);
        }
        // Reached for a fly, a shield, a trigger area or a join as well as for a solid body.
        if (balloonsDestroyed == 0)
            if (GameManager* gm = Manager()) gm->ResetScoreMultiplier();
    }
    if (scoreToAdd > 0) {
        // Read after the hit is resolved. The arrow may have been parked by then, so the label
        // takes only x and y from it and uses its own depth.
        const engine::Vector3 p = GetTransform().Position();
        AddScoreWithLabel(scoreToAdd, p.x, p.y, kScoreLabelZ);
    }
}

void Arrow::HitBalloon(engine::Collider& c, engine::GameObject& o) {
    Balloon* b = o.GetComponent<Balloon>();
    if (!b) {
        engine::Log::Warning("Arrow: \"" + o.Name() + "\" is tagged balloon but has no Balloon; the hit is skipped");
        return;
    }
    // A fireball bursts the balloon whatever its hit points and scores without the multiplier: 3
    // hit points give 600. The score is taken before the burst.
    if (type == ArrowTypes::fireball) {
        scoreToAdd = b->HP * 200;
        BalloonDestroyed(&o);
        DestroyThisArrow();
        return;
    }
    goodHits += 1;
    balloonHPBeforeHit = b->HP;
    // A balloon at zero has already been burst, so a second arrow touching it must not burst or
    // score it again.
    if (balloonHPBeforeHit <= 0) return;
    // Power is spent on the balloon's hit points. An arrow of 3 against a balloon of 2 bursts it
    // and flies on with 1; 2 against 2 bursts it and ends the arrow; 1 against 3 leaves the
    // balloon 2 and the arrow stuck.
    if (b->HP - HP < 1) {
        b->HP = 0;
        // Counted before DestroyThisArrow, which passes the count to the parent or reports it as a
        // combo.
        balloonsDestroyed += 1;
        if (HP - balloonHPBeforeHit < 1) {
            DestroyThisArrow();
        } else {
            HP -= balloonHPBeforeHit;
        }
        BalloonDestroyed(&o);
        BalloonShot().Invoke(static_cast<int>(type));
    } else {
        b->HP -= HP;
        Play("IMPACT_BALLOON");
        if (type == ArrowTypes::fire) {
            // The burn can outlast the arrow, so the callback holds a handle and does nothing if
            // the arrow is gone.
            engine::Handle<Arrow> self = this;
            b->AddToAutoDamage(HpPerSec, [self] {
                if (Arrow* a = self.Get()) a->FireArrowCallback();
            });
            isCallbacActive = true;
            burning = b;
        }
        // The gas leak whistles out of the side the arrow went in.
        const engine::Vector3 p = c.ClosestPointOnBounds(GetTransform().Position());
        engine::Vector3 u = p - o.GetTransform().Position();
        u.z = 0;
        // Near the balloon's centre there is no direction to normalize, so zero is used and the
        // leak gets an angle of 0. Otherwise the angle points from the centre to the entry point:
        // 0 to the right, 90 straight up.
        u = u.Magnitude() < 0.00001f ? engine::Vector3::Zero() : u.Normalized();
        float leakZ = p.z;
        if (b->isFinalBoss) {
            // Moved before WeldArrow below, because the joint fixes the arrow at the place it has
            // then.
            GetTransform().SetPosition({GetTransform().Position().x, GetTransform().Position().y, kFinalBossArrowZ});
            leakZ = kFinalBossLeakZ;
        }
        Effect("GAS_LEAK", {p.x, p.y, leakZ}, std::atan2(u.y, u.x) * engine::Mathf::Rad2Deg, &o.GetTransform());
        Play("IMPACT_GASLEAK", &o);
        WeldArrow(c);
    }
    if (GameManager* gm = Manager()) {
        // Based on the balloon's hit points before this hit, not on the damage done: a multiplier
        // of 1.2 and 2 hit points give 120. The multiplier grows afterwards, so the increase
        // counts from the next hit.
        scoreToAdd = engine::Mathf::RoundToInt(gm->GetScoreMultiplier() * static_cast<float>(balloonHPBeforeHit) * 50);
        gm->IncreaseScoreMultiplier();
    }
}

// Scores by what was struck: an obstacle nothing, a pig 10 per point of power, a falling pig 50,
// other bodies 5. The weld comes last because it reports the hits counted here.
void Arrow::HitBody(engine::Collider& c, engine::GameObject& o, const std::string& tag) {
    scoreToAdd = HP * 5;
    if (tag == tags::kObstacle) {
        scoreToAdd = 0;
        const engine::Vector3 p = GetTransform().Position();
        GetTransform().SetPosition({p.x, p.y, kObstacleZ});
    }
    // The Pig is looked up through the parents, so the tagged collider may sit on a part of it.
    // Without a Pig the contact is handled like any other body.
    Pig* pig = tag == tags::kPig ? o.GetComponentInParent<Pig>() : nullptr;
    if (pig) {
        const engine::Rigidbody* body = pig->body.Get();
        // The limit itself does not count: -800 is not falling, -801 is. A pig without a body is
        // treated as not falling.
        const bool falling = body && body->Velocity().y < -kFallingPigSpeed;
        if (falling) {
            scoreToAdd = HP * 50;
            FallingPigShot().Invoke();
        } else {
            scoreToAdd = HP * 10;
            PigShot().Invoke();
        }
        // Score and event above apply to a dead pig too; the sounds and HitThePig need a live one.
        if (pig->isAlive) {
            Play("IMPACT_PIG");
            Play(std::vector<std::string>{"PIG_HIT1", "PIG_HIT2", "PIG_HIT3"});
            const GameManager* gm = Manager();
            if (gm && gm->GetDayCount() > kLastDayWithoutDragon) {
                Play("FLUFFY_PIGHIT");
                GameManager::PlayDragonClip({"laugh1", "laugh2"});
            }
            pig->HitThePig();
        }
        if (type == ArrowTypes::fireball) {
            pig->TurnIntoHam();
        } else if (type == ArrowTypes::fire) {
            goodHits += 1;
            pig->TurnIntoHam();
        } else if (const GameManager* gm = Manager(); gm && gm->GetViolence() == 1 && pig->isAlive) {
            Effect("BLOOD_FOUNTAIN", c.ClosestPointOnBounds(GetTransform().Position()), GetTransform().EulerAngles().z,
                   &pig->GetTransform());
        }
    } else if (tag != tags::kObstacle) {
        Play("IMPACT_OTHER");
    }
    WeldArrow(c);
}

void Arrow::HitShield(engine::GameObject& o) {
    Shield* s = o.GetComponentInParent<Shield>();
    if (!s) {
        engine::Log::Warning("Arrow: \"" + o.Name() + "\" is tagged shield but has no Shield; the hit is skipped");
        return;
    }
    goodHits += 1;
    Play(s->soundId);
    // Unlike a balloon, a broken shield stops the arrow whatever power it has left. A shield of 3
    // hit by an arrow of 1 keeps 2, and the arrow sticks.
    if (s->HP - HP < 1) {
        s->HP = 0;
        s->DestroyShield();
        DestroyThisArrow();
        return;
    }
    s->HP -= HP;
    engine::Rigidbody* body = Body();
    engine::Rigidbody* shieldBody = engine::Rigidbody::Of(s->GetGameObject());
    if (body) {
        body->SetVelocity(engine::Vector3::Zero());
        // With a shield body the joint sits on that body and points to the arrow; without one the
        // arrow gets a joint of its own with nothing connected.
        if (shieldBody) {
            shieldBody->GetGameObject().AddComponent<engine::FixedJoint>()->SetConnectedBody(body);
        } else {
            GetGameObject().AddComponent<engine::FixedJoint>();
        }
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
    }
    isActive = false;
}

void Arrow::WeldArrow(engine::Collider& c) {
    engine::Rigidbody* body = Body();
    if (body) {
        body->SetVelocity(engine::Vector3::Zero());
        // The arrow's own body is ruled out as a target so that it is never jointed to itself.
        if (engine::Rigidbody* target = c.AttachedRigidbody(); target && target != body) {
            target->GetGameObject().AddComponent<engine::FixedJoint>()->SetConnectedBody(body);
        } else {
            // A collider without a body is part of the world: the arrow is held where it is.
            GetGameObject().AddComponent<engine::FixedJoint>();
        }
    }
    // True only for a top-level arrow with children yet to report; its accuracy report is then
    // held back.
    const bool childrenFlying = !reportToParent && nrOfChildren > childrenFinished;
    if (reportToParent) {
        ReportToParent();
    } else if (type != ArrowTypes::fireball && !childrenFlying) {
        ReportShot();
    }
    isActive = false;
    if (body) {
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
    }
    // A stuck arrow hits nothing more; without its trigger it costs the physics nothing while it
    // rides its pig or balloon (dozens of them used to be tested against each other every step).
    if (engine::Collider* own = GetGameObject().GetComponent<engine::Collider>()) own->SetEnabled(false);
    if (childrenFlying) {
        // The fan is still in the air: its balloons join this arrow's and the whole shot is
        // reported once, when the last child is done.
        awaitingChildren = true;
        // The balloon count is kept on this path, since ChildFinished still adds to it.
        return;
    }
    // A child's balloons were just handed to its parent, which reports the shot's one combo.
    if (!reportToParent) TrickShots();
    // Cleared so that a later DestroyThisArrow finds fewer than two balloons and does not report
    // the same combo again.
    balloonsDestroyed = 0;
}

// The hit count is sent as it stands now, so callers first gather what belongs to the shot. The
// flag is set even when there is no Spawn.
void Arrow::ReportShot() {
    if (shotReported) return;
    shotReported = true;
    if (Spawn* spawn = Spawn::GetInstance()) spawn->CheckAccuracy(goodHits);
}

// The effect is chosen by the initial hit points, because HP may already be 0 here. One point
// gives the magic or small burst, two or more follow the arrow type, and a boss overrides either.
// A fireball has no effect of its own for big balloons, so only a boss shows one then. The balloon
// is destroyed in any case.
void Arrow::BalloonDestroyed(engine::GameObject* o) {
    Balloon* b = o ? o->GetComponent<Balloon>() : nullptr;
    if (!b) return;
    std::string id;
    if (b->initialHP == 1) {
        id = b->isMagic ? "BALLEXPL_MAGIC" : "BALLEXPL_SMALL";
    } else if (b->initialHP >= 2) {
        switch (type) {
            case ArrowTypes::normal:
            case ArrowTypes::multi:
            case ArrowTypes::fire:
                id = "BALLEXPL_BIG_NORM_MULTI";
                break;
            case ArrowTypes::metal:
            case ArrowTypes::heavy:
                id = "BALLEXPL_HEAVYMETAL";
                break;
            case ArrowTypes::shuriken:
                id = "BALLEXPL_SHURIKEN";
                break;
            case ArrowTypes::fireball:
                break;
        }
    }
    if (b->initialHP > 0 && (b->isBoss || b->isFinalBoss)) id = "BALLEXPL_BOSS";
    if (!id.empty()) Effect(id, o->GetTransform().Position());
    b->DestroyBalloon();
}

// The score is added first and does not depend on the label: without a template or a copy only the
// text is missing.
void Arrow::AddScoreWithLabel(int score, float x, float y, float z) {
    if (GameManager* gm = Manager()) gm->AddToScore(score);
    if (!scoreLabel) return;
    engine::GameObject* copy = engine::Instantiate(scoreLabel, {x, y, z}, engine::Vector3::Zero());
    if (!copy) return;
    if (engine::TextLabel* text = copy->GetComponentInChildren<engine::TextLabel>()) {
        text->SetText(std::to_string(score));
        text->SetColor({kLabelR, kLabelG, kLabelB, 1});
        text->Commit();
    }
    // The label drifts up and fades on game time, so a pause holds it where it is.
    Tween* tween = Tween::GetTween(copy);
    tween->ChangePosition({x, y, z}, {x, y + kLabelRise, z}, kLabelLife, false);
    tween->ChangeColor(1, 0, kLabelLife - kLabelFadeDelay, false, kLabelFadeDelay);
    tween->InvokeDestroy(kLabelLife, false);
}

void Arrow::TrickShots() {
    if (balloonsDestroyed < 2) return;
    // Counts above 7 are merged: 2 is sent as 2, 7 as 7, and 12 as 8.
    ComboShot().Invoke(balloonsDestroyed > 7 ? 8 : balloonsDestroyed);
}

void Arrow::ReportToParent() {
    if (reported || !reportToParent) return;
    // Set before the call, so a report that leads back here, for instance through OnDestroy, sends
    // nothing.
    reported = true;
    // Copied: the parent may be destroyed by what it does with the report.
    const auto report = reportToParent;
    report(balloonsDestroyed, goodHits);
}

void Arrow::DestroyThisArrow() {
    if (finished) return;
    // An inactive child is skipped: a welded one has already reported, and one stuck in a shield
    // reports from OnDestroy.
    if (isActive && reportToParent) ReportToParent();
    // Without children this is 0 == 0 and the arrow ends at once. With two children of which one
    // is done, it parks instead.
    if (nrOfChildren == childrenFinished) {
        if (!reportToParent && type != ArrowTypes::fireball) {
            // An inactive arrow at the parked depth was waiting for its children and has its
            // accuracy still to report. The exact comparison relies on z being set from this same
            // constant.
            if (isActive || GetTransform().Position().z == kParkedZ) ReportShot();
            TrickShots();
        }
        finished = true;
        engine::Destroy(&GetGameObject());
        return;
    }
    // Inactive while parked, so contacts on the way no longer count as hits.
    isActive = false;
    const engine::Vector3 p = GetTransform().Position();
    GetTransform().SetPosition({p.x, p.y, kParkedZ});
}

// For a parked or flying parent this only adds up. For a welded one the last child sets off the
// reports: 1 balloon of its own plus 2 and 0 from two children make a combo of 3.
void Arrow::ChildFinished(int balloonsDestroyedByChild, int goodHitsByChild) {
    childrenFinished += 1;
    balloonsDestroyed += balloonsDestroyedByChild;
    goodHits += goodHitsByChild;
    if (awaitingChildren && childrenFinished >= nrOfChildren) {
        awaitingChildren = false;
        if (type != ArrowTypes::fireball) ReportShot();
        TrickShots();
        balloonsDestroyed = 0;
    }
}

// Call it once per child. A second call would count the child twice although it reports once, and
// the parent would wait for good. The handle lets a child outlive its parent: the report is then
// dropped.
void Arrow::SetParent(Arrow& parent) {
    parent.AddChild();
    engine::Handle<Arrow> handle = &parent;
    reportToParent = [handle](int balloons, int hits) {
        if (Arrow* p = handle.Get()) p->ChildFinished(balloons, hits);
    };
}

// Uses the balloon's hit points stored at the hit but the multiplier of this moment: 1.5 and 4
// points give 300. The multiplier is not raised here.
void Arrow::FireArrowCallback() {
    if (GameManager* gm = Manager()) {
        const engine::Vector3 p = GetTransform().Position();
        AddScoreWithLabel(
            engine::Mathf::RoundToInt(gm->GetScoreMultiplier() * static_cast<float>(balloonHPBeforeHit) * 50), p.x, p.y,
            kScoreLabelZ);
    }
    BalloonShot().Invoke(static_cast<int>(ArrowTypes::fire));
    isCallbacActive = false;
    DestroyThisArrow();
}

// Does nothing for an arrow without a parent or one that has already reported.
void Arrow::OnDestroy() { ReportToParent(); }

// The parent callback is reduced to whether it is set, and the label template to its path, empty
// when there is none. The private flags are not included.
void Arrow::ReportFields(engine::Fields& f) const {
    f("type", type)("HP", HP)("HpPerSec", HpPerSec)("isActive", isActive)("ArrowSpeed", ArrowSpeed)("clipId", clipId);
    f("reportToParent", static_cast<bool>(reportToParent))("isCallbacActive", isCallbacActive);
    f("scoreLabel", scoreLabel ? scoreLabel->Path() : std::string())("scoreToAdd", scoreToAdd);
    f("balloonHPBeforeHit", balloonHPBeforeHit)("nrOfChildren", nrOfChildren)("childrenFinished", childrenFinished);
    f("isDestroyed", isDestroyed)("balloonsDestroyed", balloonsDestroyed)("goodHits", goodHits);
    f("escapeHeight", escapeHeight);
}

}  // namespace hamfall
