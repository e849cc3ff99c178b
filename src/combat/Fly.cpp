/*
 * Moves a fly up the scene while it lives and carries it to the dragon once it is hit. The fixed
 * step picks and blends the sideways speed; the frame update turns it into movement. A hit goes
 * through HitFly to KillIt, which clears isActive to stop both and hands the fly to a tween, whose
 * delayed actions make the dragon chew and then call FeedTheDragon.
 */
#include "combat/Fly.h"
#include "util/View.h"

#include "combat/Balloon.h"
#include "combat/Fluffy.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/GameAudioManager.h"
#include "util/Tween.h"

#include <algorithm>
#include <string>
#include <vector>

namespace hamfall {

namespace {

// A new sideways speed every 0.1 to 1.9 seconds; a buzz every fifth.
constexpr float kMinChange = 0.1f;
constexpr float kChangeSpread = 1.8f;
constexpr int kChangesPerBuzz = 5;
// The dragon starts chewing this long before the fly reaches its mouth.
constexpr float kChewLead = 0.5f;

void Play(const std::string& id) {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound(id, false);
}

Fluffy* DragonOnScene() {
    engine::GameObject* o = engine::GameObject::Find("Cheerleader");
    return o ? o->GetComponent<Fluffy>() : nullptr;
}

}  // namespace

void Fly::Awake() {
    sound = 0;
    isActive = true;
    escapeHeight = View::TopEdge() + kEscapeMargin;
}

void Fly::Start() {
    if (engine::GameObject* mouth = engine::GameObject::Find("mouthPos")) target = mouth;
}

void Fly::FixedUpdate() {
    if (!isActive) return;
    const float clock = engine::Time::FixedTime();
    if (clock > timeToSpeedChange) {
        duration = engine::Random::Value() * kChangeSpread + kMinChange;
        startXSpeed = destXSpeed;
        timeToSpeedChange = clock + duration;
        // With the default maximum of 150 the new speed lies between -149 and 151.
        destXSpeed = engine::Random::Value() * maxHorizontalSpeed * 2 + 1 - maxHorizontalSpeed;
        if (sound++ == kChangesPerBuzz - 1) {
            sound = 0;
            Play("FLY_BUZZING");
        }
        // Looked at only when the speed changes, so a fly can be above the edge for up to 1.9
        // seconds before it goes.
        if (GetTransform().Position().y > static_cast<float>(escapeHeight)) {
            engine::Destroy(&GetGameObject());
            return;
        }
    }
    // The fraction is the part of the ramp already run: with a duration of 1 and 0.25 seconds
    // left, the speed is 0.75 of the way to the new one.
    currentXSpeed = startXSpeed + (destXSpeed - startXSpeed) * (duration - (timeToSpeedChange - clock)) / duration;
}

void Fly::Update() {
    if (!isActive) return;
    const float dt = engine::Time::DeltaTime();
    engine::Vector3 p = GetTransform().Position();
    p.x += currentXSpeed * dt;
    // The sideways speed also adds to the climb, so a fly drifting right rises faster.
    p.y += (baseVerticalSpeed + currentXSpeed) * dt;
    GetTransform().SetPosition(p);
}

void Fly::KillIt() {
    engine::GameObject* mouth = target.Get();
    if (!engine::GameObject::Find("Cheerleader") || !mouth) return;
    isActive = false;
    Play("FLY_HIT");
    const engine::Vector3 from = GetTransform().Position();
    const engine::Vector3 to = mouth->GetTransform().Position();
    const float lifeTime = (to - from).Magnitude() / kFlightSpeed;
    Tween* tween = Tween::GetTween(this);
    tween->ChangePosition(from, to, lifeTime, false);
    // The fly may be destroyed before the action runs; the handle then gives nullptr where a plain
    // pointer would dangle.
    const engine::Handle<Fly> self = this;
    tween->InvokeAction(
        [self] {
            if (Fly* f = self.Get()) f->FeedTheDragon();
        },
        lifeTime, false);
    // From 1600 units away the flight takes 1 second and the chewing starts at 0.5; from 800 or
    // less it starts at once.
    tween->InvokeAction(
        [] {
            Fluffy* dragon = DragonOnScene();
            if (!dragon || dragon->FireInProgress()) return;
            dragon->PlayClipForce("eating");
            if (GameAudioManager* audio = GameAudioManager::GetInstance())
                audio->PlaySound(std::vector<std::string>{"FLUFFY_GULP1", "FLUFFY_GULP2"}, false);
        },
        std::max(lifeTime - kChewLead, 0.0f), false);
}

void Fly::FeedTheDragon() {
    if (Fluffy* dragon = DragonOnScene()) dragon->AddToFlies();
    engine::Destroy(&GetGameObject());
}

bool Fly::HitFly(engine::GameObject& object) {
    Fly* fly = object.GetComponent<Fly>();
    // A fly already on its way to the mouth is refused, so a second hit cannot restart the flight
    // or feed the dragon twice.
    if (!fly || !fly->StillAlive()) return false;
    fly->KillIt();
    return true;
}

void Fly::ReportFields(engine::Fields& f) const {
    f("baseVerticalSpeed", baseVerticalSpeed)("horizontalSpeedChangeRate", horizontalSpeedChangeRate);
    f("maxHorizontalSpeed", maxHorizontalSpeed)("target", target)("destXSpeed", destXSpeed);
    f("currentXSpeed", currentXSpeed)("startXSpeed", startXSpeed)("timeToSpeedChange", timeToSpeedChange);
    f("duration", duration)("isActive", isActive)("sound", sound)("escapeHeight", escapeHeight);
}

}  // namespace hamfall
