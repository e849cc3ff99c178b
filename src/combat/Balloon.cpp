#include "combat/Balloon.h"

#include "combat/BaseComplex.h"
#include "combat/CombatTags.h"
#include "combat/FinalBoss.h"
#include "engine/Fields.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "game/Database.h"
#include "game/GameAudioManager.h"
#include "game/ParticleFX.h"
#include "game/PlayState.h"
#include "game/Spawn.h"
#include "util/View.h"

#include <cmath>
#include <vector>

namespace hamfall {

namespace {

// The second pop is listed twice: it is the one that sounds best, so it comes up most.
const std::vector<std::string> kSmallPops = {"BALLOONPOP1", "BALLOONPOP2", "BALLOONPOP3",
                                             "BALLOONPOP4", "BALLOONPOP5", "BALLOONPOP2"};
const std::vector<std::string> kBigPops = {"BALLOONEXPL1", "BALLOONEXPL2", "BALLOONEXPL3", "BALLOONEXPL4",
                                           "BALLOONEXPL5"};
constexpr float kDirectionEpsilon = 0.00001f;

// An effect running on an enemy plays on where it is when the enemy goes.
void LetEffectGo(engine::Transform* child) {
    engine::GameObject& o = child->GetGameObject();
    o.SetActive(false);
    child->SetParent(nullptr);
}

}  // namespace

engine::Event<>& Balloon::FormationCleared() {
    static engine::Event<> e;
    return e;
}

bool Balloon::IsMovingState(PlayState playState) {
    switch (playState) {
        case PlayState::PLAYING:
        case PlayState::PRACTICE_GUN:
        case PlayState::PRACTICE_FLUFFY:
        case PlayState::BOSS:
        case PlayState::FINAL_BOSS:
            return true;
        default:
            return false;
    }
}

void Balloon::Awake() {
    autoDamage = 0;
    initialHP = HP;
    escapeHeight = View::TopEdge() + kEscapeMargin;
    if (isBoss) rightLimit = bossRightLimit;
    engine::Transform& t = GetTransform();
    if (t.ChildCount() > 0) ballJoint = t.GetChild(0)->GetGameObject().GetComponent<engine::Rigidbody>();
    speedMultiplier = Database::GetPercentage("Balloon_speed_multiply");
}

void Balloon::Start() {
    Spawner = Spawn::GetInstance();
    if (engine::GameObject* script = engine::GameObject::Find("Spawner")) {
        if (const Spawn* day = script->GetComponent<Spawn>()) speed *= day->GetSpeedMultiplier();
    }
}

void Balloon::FixedUpdate() {
    Spawn* spawner = Spawner.Get();
    if (!spawner || !IsMovingState(spawner->currentPlayState)) return;

    const float now = engine::Time::FixedTime();
    if (autoDamage > 0 && !isFinalBoss && now > timeToDamage) {
        if (HP - autoDamage <= 0) {
            HP = 0;
            const engine::Vector3 p = GetTransform().Position();
            if (ParticleFX* fx = ParticleFX::GetInstance())
                fx->PlayParticleEffect(isBoss ? "BALLEXPL_BOSS" : "BALLEXPL_FIRE_AUTO", p.x, p.y, p.z, 0, nullptr);
            // Kept aside: the callback belongs to the arrow and may do anything, even to us.
            auto done = callbackFn;
            DestroyBalloon();
            if (done) done();
            return;
        }
        HP -= autoDamage;
        timeToDamage = now + burnTick;
    }
    // The final boss's ship carries its balloons.
    if (isFinalBoss) return;

    engine::Rigidbody* rb = GetGameObject().GetComponent<engine::Rigidbody>();
    if (!rb) return;
    xVel = rb->Velocity().x;
    // Out of view, a boss ship speeds away so that it is soon gone.
    if (isBoss && GetTransform().LocalPosition().y > static_cast<float>(escapeHeight)) speed += 1;
    rb->SetVelocity({xVel, (speed - kSpeedOffset) * spawner->masterSpeedMultiplier * speedMultiplier, 0});

    // Both springs scale by the left limit: the free zone's margin on either side. Without a
    // margin there is nothing to scale by, and no springs.
    if (leftLimit <= 0) return;
    const float x = GetTransform().Position().x;
    if (x < leftLimit) {
        rb->AddForce({springForce * (leftLimit - x) / leftLimit, 0, 0});
    } else if (x > rightLimit) {
        rb->AddForce({-springForce * (x - rightLimit) / leftLimit, 0, 0});
    }
}

void Balloon::AddToAutoDamage(int hpPerSec, std::function<void()> cbackFn) {
    if (autoDamage == 0) {
        callbackFn = std::move(cbackFn);
        timeToDamage = engine::Time::FixedTime() + burnTick;
    }
    autoDamage += hpPerSec;
}

void Balloon::DestroyBalloon() {
    engine::GameObject& self = GetGameObject();
    // An arrow and the burn may both finish the balloon in one step: it bursts once.
    if (self.IsDestroyed()) return;

    if (GameAudioManager* audio = GameAudioManager::GetInstance()) {
        if (initialHP < 2) {
            if (isMagic) {
                audio->PlaySound("BALLOONPOP_MAGIC", false);
            } else {
                audio->PlaySound(kSmallPops, false);
            }
        } else if (isBoss || isFinalBoss) {
            audio->PlaySound("BALLOONEXPL6", false);
        } else {
            audio->PlaySound(kBigPops, false);
        }
    }

    engine::Transform& t = GetTransform();
    engine::Transform* parent = t.Parent();
    BaseComplex* formation = parent ? parent->GetGameObject().GetComponent<BaseComplex>() : nullptr;

    if (t.ChildCount() > 0) {
        engine::Transform* child = t.GetChild(0);
        engine::GameObject& c = child->GetGameObject();
        if (c.CompareTag(tags::kParticle)) {
            LetEffectGo(child);
        } else {
            engine::Rigidbody* cb = c.GetComponent<engine::Rigidbody>();
            // A mass of exactly 1 marks a rope end let go: the formation's mass sharing leaves it.
            if (c.CompareTag(tags::kJoin) && cb) cb->SetMass(1);
            // The rope end now falls freely with what hangs from it.
            if (cb) cb->SetIsKinematic(false);
            if (c.CompareTag(tags::kAudioClip)) {
                child->SetParent(nullptr);
                engine::Destroy(&c);
            } else {
                child->SetParent(parent);
            }
        }
    }

    if (formation) {
        formation->DestroyABalloon(this);
        if (isFinalBoss) {
            if (FinalBoss* boss = parent->GetGameObject().GetComponent<FinalBoss>()) boss->OneBalloonDestroyed();
        }
        if (formation->BalloonCount() == 0 && !isFinalBoss) {
            engine::Transform& ft = formation->GetTransform();
            engine::Vector3 p = ft.Position();
            p.z = BaseComplex::kSpentDepth;
            ft.SetPosition(p);
            FormationCleared().Invoke();
        }
    }

    if (Spawn* spawner = Spawner.Get(); spawner && spawner->currentPlayState == PlayState::PRACTICE_GUN)
        spawner->IncreaseBalloonCounter();

    engine::Destroy(&self);
}

void Balloon::OnDestroy() {
    std::vector<engine::Transform*> effects;
    for (engine::Transform* child : GetTransform().Children())
        if (child->GetGameObject().CompareTag(tags::kParticle)) effects.push_back(child);
    for (engine::Transform* child : effects) LetEffectGo(child);
    ReleaseArrows();
}

void Balloon::ReleaseArrows() {
    const engine::Vector3 centre = GetTransform().Position();
    // Read off the list itself: while the balloon is being destroyed its joints count as gone
    // for the lookups, yet still hold their arrows.
    for (const auto& component : GetGameObject().Components()) {
        const auto* joint = dynamic_cast<const engine::FixedJoint*>(component.get());
        engine::Rigidbody* arrow = joint ? joint->ConnectedBody() : nullptr;
        if (!arrow || arrow->IsDestroyed()) continue;
        const engine::Vector3 at = arrow->GetTransform().Position();
        engine::Vector3 d{centre.x - at.x, centre.y - at.y, centre.z - at.z};
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        d = length > kDirectionEpsilon ? engine::Vector3{d.x / length, d.y / length, d.z / length}
                                       : engine::Vector3{0, 0, 0};
        arrow->AddForce({-kArrowReleaseForce * d.x, -kArrowReleaseForce * d.y, -kArrowReleaseForce * d.z});
        const float side = centre.x < at.x ? -kArrowReleaseTorque : kArrowReleaseTorque;
        arrow->AddTorque({0, 0, side * engine::Random::Value()});
    }
}

void Balloon::SetMass(float theMass) {
    if (engine::Rigidbody* rb = GetGameObject().GetComponent<engine::Rigidbody>()) rb->SetMass(theMass);
    if (engine::Rigidbody* joint = ballJoint.Get(); joint && joint->Mass() != 1.0f) joint->SetMass(theMass / 10);
}

void Balloon::ReportFields(engine::Fields& f) const {
    f("speed", speed)("HP", HP)("particle", particle)("initialHP", initialHP)("isMagic", isMagic)("isBoss", isBoss)(
        "isFinalBoss", isFinalBoss)("xVel", xVel)("Spawner", Spawner)("autoDamage", autoDamage)(
        "timeToDamage", timeToDamage)("callbackFn", static_cast<bool>(callbackFn))("leftLimit", leftLimit)(
        "rightLimit", rightLimit)("escapeHeight", escapeHeight)("ballJoint", ballJoint)(
        "speedMultiplier", speedMultiplier)("bossRightLimit", bossRightLimit)("springForce", springForce)("burnTick",
                                                                                                          burnTick);
}

}  // namespace hamfall
