/*
 * Moves the boss by one course at a time: a local-position tween plus a callback timed to its end,
 * which picks the next course, clears the battlefield or declares the win. A retreat, defeat,
 * return or escape first drops the running tween, so that an old callback cannot fire in the
 * middle of the new course. Burst reports drive these changes through `state`, `isDefeated` and
 * `escaping`; a retreat hands the fight to the spawner, and RestartBoss takes it up again. Once
 * the last balloon is gone, FixedUpdate shakes the wreck and showers treasures until the exit's
 * callback ends it.
 */
#include "combat/FinalBoss.h"

#include "combat/Balloon.h"
#include "engine/Collider.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "game/BackgroundManager.h"
#include "game/DayNumbers.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "game/Spawn.h"
#include "util/Tween.h"
#include "util/View.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hamfall {

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr const char* kRotor = "ROTOR_LOOP";
constexpr float kRetreatRotorFade = 4;

void PlayRotor() {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound(kRotor, true);
}

void StopRotor(float fade) {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->RemoveSource(kRotor, fade);
}

void RemoveAmbient() {
    GameObject* o = GameObject::Find("BackgroundManager");
    if (BackgroundManager* background = o ? o->GetComponent<BackgroundManager>() : nullptr) background->RemoveAmbient();
}

}  // namespace

void FinalBoss::SetUpParts() {
    for (const auto& [knot, point] : strings) Join(knot, point);
}

void FinalBoss::Start() {
    SetNewPosition();
    // Only an ACTIVE boss can retreat, and RestartBoss ignores one that is ACTIVE already.
    state = FinalBossState::ACTIVE;
    escaping = false;
    isDefeated = false;
    PlayRotor();
}

// Each arrival calls this again, so the wandering goes on until DropTween. The draws scale
// linearly into the range: with minX -480 and maxX 484, a draw of 0.5 gives x = 2. The ceiling is
// measured anew for each leg, since it can change when a balloon is lost.
void FinalBoss::SetNewPosition() {
    const float r = engine::Random::Value();
    const float r2 = engine::Random::Value();
    const float top = HighestWander();
    SetNewPosition({minX + r * (maxX - minX), minY + r2 * (top - minY), kBattleDepth}, true, kWanderSpeed);
}

float FinalBoss::HighestWander() const {
    // How far its balloons reach above its origin as they hang now, drawn or touched.
    const float originY = GetTransform().Position().y;
    float reach = -1e9f;
    for (const Balloon* b : GetGameObject().GetComponentsInChildren<Balloon>()) {
        const engine::GameObject& o = b->GetGameObject();
        if (const engine::Collider* c = o.GetComponent<engine::Collider>())
            reach = std::max(reach, c->GetBounds().Max().y - originY);
        if (const engine::Sprite* s = o.GetComponent<engine::Sprite>())
            reach = std::max(reach, o.GetTransform().Position().y +
                                        s->Size().y * std::fabs(o.GetTransform().LossyScale().y) / 2 - originY);
    }
    // The start value survived the loop: no balloon with a collider or sprite was found, so
    // nothing lowers the ceiling.
    if (reach < -1e8f) return maxY;
    const engine::Transform* parent = GetTransform().Parent();
    const float parentY = parent ? parent->Position().y : 0;
    // Turns the world limit for the balloons' tops into a local y for the boss. Balloons hanging
    // below the origin give a negative reach, which raises the limit: with 600 left after edge,
    // strip and parent, a reach of -350 allows 950, while -450 would allow 1050 and is cut to a
    // maxY of 996.
    const float limit = static_cast<float>(View::TopEdge()) - View::kTopHudStrip - parentY - reach;
    return std::clamp(limit, minY, maxY);
}

void FinalBoss::SetNewPosition(Vector3 newPos, bool loop, float speed) {
    Tween* t = Tween::GetTween(&GetGameObject());
    tween = t;
    const Vector3 from = GetTransform().LocalPosition();
    // Measured in the frame the target is given in, so that `speed` is the speed it flies at.
    const float lifeTime = speed > 0 ? Vector3::Distance(from, newPos) / speed : 0;
    t->ChangeLocalPosition(from, newPos, lifeTime, false);
    if (!loop) return;
    // A handle instead of `this`: the boss may be destroyed before the leg ends, and the callback
    // then does nothing.
    const engine::Handle<FinalBoss> self(this);
    t->InvokeAction(
        [self] {
            if (FinalBoss* b = self.Get()) b->SetNewPosition();
        },
        lifeTime, false);
}

void FinalBoss::DropTween() {
    Tween* t = tween.Get();
    if (!t) return;
    // Stopped before it is destroyed, so that neither its move nor its waiting callback runs on
    // beside the next tween.
    t->StopAllCoroutines();
    engine::Destroy(t);
    tween = nullptr;
}

void FinalBoss::OneBalloonDestroyed() {
    // The wreck is already on its way out; a late report changes nothing.
    if (isDefeated) return;
    // The burst balloon is no longer counted, so zero means it was the last. With six balloons,
    // all burst while ACTIVE, retreats begin at four and at two left, and the sixth burst is the
    // defeat.
    if (BalloonCount() > 0) {
        destroyedBalls += 1;
        if (destroyedBalls == kBurstsPerRetreat && state == FinalBossState::ACTIVE) {
            destroyedBalls = 0;
            state = FinalBossState::BECOME_INACTIVE;
            DropTween();
            SetNewPosition(kRetreatTarget, false, kRetreatSpeed);
            StopRotor(kRetreatRotorFade);
            engine::Log::Info(engine::Format("Final boss retreats; balloons left: {0}", BalloonCount()));
            if (Spawn* spawn = Spawn::GetInstance()) spawn->StartComplexesInFinalBattle();
        }
        return;
    }

    engine::Log::Info("Final boss defeated");
    DropTween();
    escaping = true;
    isDefeated = true;
    engine::Transform& t = GetTransform();
    // The last burst may find the boss far back on a retreat; the wreck is brought to the battle's
    // depth first, and its exit is measured from there.
    Vector3 world = t.Position();
    world.z = kBattleDepth;
    t.SetPosition(world);
    const Vector3 from = t.LocalPosition();
    // At kWreckSpeed 240 units take 3 seconds; from 480 units on the time stays at 6 and the wreck
    // flies faster, 960 units at 160 a second.
    const float lifeTime = std::min(Vector3::Distance(from, kExitTarget) / kWreckSpeed, kLongestExit);
    StopRotor(lifeTime);
    Tween* exit = Tween::GetTween(&GetGameObject());
    tween = exit;
    exit->ChangeLocalPosition(from, kExitTarget, lifeTime, false);
    const engine::Handle<FinalBoss> self(this);
    exit->InvokeAction(
        [self] {
            if (FinalBoss* b = self.Get()) b->YouAreTheWinner();
        },
        lifeTime, false);
}

void FinalBoss::FixedUpdate() {
    // FinalEscape sets `escaping` too; a boss that flees with balloons left neither shakes nor
    // drops anything.
    if (!escaping || BalloonCount() > 0) return;
    elapsedTime += engine::Time::FixedDeltaTime();
    if (elapsedTime <= shakeTimer) return;
    // `elapsedTime` runs only for a wreck, and `shakeTimer` holds the moment that must pass before
    // the next shake.
    shakeTimer = elapsedTime + kShakeEvery;
    Vector3 angles = GetTransform().LocalEulerAngles();
    // A fresh tilt between -1 and 1 degree replaces the last one, so the shakes do not add up to a
    // turn.
    angles.z = 1 - 2 * engine::Random::Value();
    GetTransform().SetLocalEulerAngles(angles);
    if (engine::Random::Value() > 0.5f) DropTreasure();
}

void FinalBoss::DropTreasure() {
    const float pick = engine::Random::Value();
    const float x = engine::Random::Value();
    const float spin = engine::Random::Value();
    if (treasures.empty()) return;
    const int last = std::min(kShowerKinds, static_cast<int>(treasures.size())) - 1;
    // A draw of 0.5 gives 4.5 and so index 4; a draw of exactly 1 would give 9 and is held at 8.
    // With only four templates `last` is 3, and the higher picks all land on it.
    const int index = std::clamp(static_cast<int>(std::floor(pick * kShowerKinds)), 0, last);
    const engine::Template* kind = treasures[static_cast<std::size_t>(index)];
    if (!kind) return;
    // x is spread over 0 to 2048 wherever the wreck is; only the height follows it.
    const Vector3 at{x * 2048, GetTransform().Position().y, kTreasureDepth};
    GameObject* o = engine::Instantiate(kind, at, {0, 0, 0});
    engine::Rigidbody* rb = o ? o->GetComponent<engine::Rigidbody>() : nullptr;
    if (!rb) return;
    rb->SetAngularVelocity({0, 0, 1000 - 2000 * spin});
    rb->SetDrag(kTreasureDrag);
}

void FinalBoss::RestartBoss() {
    // A beaten boss stays beaten: its wreck is flying out and the winner scene is on its way.
    if (isDefeated || state == FinalBossState::ACTIVE) return;
    engine::Log::Info("Final boss returns");
    state = FinalBossState::ACTIVE;
    Vector3 local = GetTransform().LocalPosition();
    // Set at once, or the boss would need its whole first leg to come forward from the retreat's
    // depth.
    local.z = kBattleDepth;
    GetTransform().SetLocalPosition(local);
    // A retreat still under way would pull against the new course.
    DropTween();
    SetNewPosition();
    PlayRotor();
}

// Takes kEscapeTime whatever the distance, so the clean-up is not delayed by a boss that is far
// away. A wreck is left alone: dropping its tween would lose the callback that declares the win.
void FinalBoss::FinalEscape() {
    if (isDefeated) return;
    engine::Log::Info("Final boss escapes: the battle's time is up");
    DropTween();
    escaping = true;
    StopRotor(kEscapeTime);
    RemoveAmbient();
    Tween* t = Tween::GetTween(&GetGameObject());
    tween = t;
    t->ChangeLocalPosition(GetTransform().LocalPosition(), kExitTarget, kEscapeTime, false);
    t->InvokeAction(
        [] {
            if (GameManager* gm = GameManager::GetInstance()) gm->RemoveGarbage();
        },
        kEscapeTime, false);
}

void FinalBoss::YouAreTheWinner() {
    // Ends the shaking and the shower in FixedUpdate while the scene changes.
    escaping = false;
    GameManager* gm = GameManager::GetInstance();
    if (gm) gm->SavePrefs();
    // The battle is won even if the game ends in the winner scene before its button is tapped:
    // the next launch must not offer the battle again.
    const int wonDay = (gm ? gm->GetDayCount() : kFinalDay) + 1;
    // Written after SavePrefs, so that this value is the one that stands. It is at least kFinalDay
    // + 1, even when the day count is lower.
    engine::PlayerPrefs::SetInt(PrefKeys::lastDay.name, std::max(wonDay, kFinalDay + 1));
    engine::PlayerPrefs::Save();
    RemoveAmbient();
    if (gm) {
        gm->LoadLevel("_winner");
    } else {
        engine::Log::Warning("No GameManager: the winner scene is loaded without a wipe");
        engine::SceneManager::LoadScene("_winner");
    }
}

void FinalBoss::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    std::vector<std::string> treasurePaths;
    // A null template is reported as an empty path, so that the list keeps its positions.
    for (const engine::Template* t : treasures) treasurePaths.push_back(t ? t->Path() : std::string());
    f("state", static_cast<int>(state))("minX", minX)("maxX", maxX)("minY", minY)("maxY", maxY)("tween", tween);
    f("destroyedBalls", destroyedBalls)("escaping", escaping)("shakeTimer", shakeTimer)("elapsedTime", elapsedTime);
    f("treasures", treasurePaths)("isDefeated", isDefeated);
}

}  // namespace hamfall
