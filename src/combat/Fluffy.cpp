/*
 * Turns collected flies into a sweep of fireballs. Any change of the count goes through SetFlies,
 * apart from the price of a shot; reaching `totalFliesToFire` loads the dragon and makes it glow.
 * A touch on a loaded dragon pays the flies and plays the "fire" clip, and that clip's
 * "StartTheFire" event, not the touch, takes aim and starts the shots that FixedUpdate spaces out.
 * Other clip events step through a queue of requested clips and fall back to "idle". Outside the
 * fly practice the count is kept equal to the GameManager's, which reports changes back here.
 */
#include "combat/Fluffy.h"

#include "combat/Arrow.h"
#include "combat/CombatTags.h"
#include "combat/TouchManager.h"
#include "engine/AnimatedSprite.h"
#include "engine/ClippedSprite.h"
#include "engine/Collider.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Installed.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/IPanelStack.h"
#include "game/Loop.h"
#include "game/ParticleFX.h"
#include "game/PlayState.h"
#include "game/Spawn.h"
#include "util/Tween.h"

#include <algorithm>
#include <cmath>

namespace hamfall {

// The dragon that woke last. A replaced dragon may still be alive, so the listeners and OnDestroy
// compare it with themselves before they act.
engine::Handle<Fluffy> Fluffy::Instance;

namespace {

// The days the dragon takes part in: from the fourth to the fortieth (day counts 3 to 39).
constexpr int kFirstDragonDay = 3;
constexpr int kFinalDay = 40;
// The sweep: the aim band and the points aimed at without a balloon in it.
constexpr float kAimBandTop = 1200;
constexpr float kAimLift = 180;
// Degrees by which the sweep starts short of its aim. With a `rotationStep` of 5 the balls leave
// at -15, -10, -5 and 0 from the aim line, so the fourth flies along it.
constexpr float kSweepLead = 15;
constexpr float kFireballSpeed = 500;
// The bob: to this local position and back.
constexpr float kBobCycle = 0.84f;
const engine::Vector3 kBobTarget{670, 180, -160};
// The glow: red stays, green and blue fall.
constexpr float kGlowRed = 0.19999999f;
constexpr float kGlowGreenBlue = 0.3f;
constexpr float kPulseFadeSeconds = 0.5f;
const engine::Vector3 kHandOffset{0, 0, -10};
constexpr float kReadyHandDelay = 10;
constexpr float kReadyHandShow = 5;
constexpr float kReadyHandHide = 20;
constexpr float kDisplayEffectLift = 10;
// The fixed clock is a sum of 0.02 steps; a sliver of slack keeps the fireballs 0.1 s apart.
constexpr float kClockSlack = 1e-4f;

// Without a spawner the game counts as PAUSED, so touches are ignored and the practice rules do
// not apply.
PlayState CurrentPlayState() {
    const Spawn* spawner = Spawn::GetInstance();
    return spawner ? spawner->currentPlayState : PlayState::PAUSED;
}

void Play(const std::string& id) {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound(id, false);
}

}  // namespace

// ---- Lifecycle ------------------------------------------------------------------------------------

void Fluffy::Awake() {
    Instance = this;
    const GameManager* gm = GameManager::GetInstance();
    flies = gm ? gm->GetFlies() : 0;
    isLoaded = fireProcessStarted = isFiring = false;
    ableToFire = true;
    fireballsFired = 0;
    lastPlayedClip = "idle";
    isReadyButtonOnScreen = false;
    // A curve that was set beforehand is kept. The default starts and ends at 0 with its peak in
    // the middle, so the glow repeats without a jump.
    if (fireReadyCurve.Keys().empty()) fireReadyCurve = engine::AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}});
    UpdateFlyOMeter();

    // The game's calls reach the dragon made last, while it lives.
    clipRequests = GameManager::DragonClip().Listen([this](const std::string& clip) {
        if (Instance.Get() == this) PlayClip(clip);
    });
    fliesHanded = GameManager::DragonFliesSet().Listen([this](int count) {
        if (Instance.Get() == this) TakeFlies(count);
    });
}

void Fluffy::Start() {
    if (!fluffyAnimated) fluffyAnimated = GetGameObject().GetComponent<engine::AnimatedSprite>();
    if (engine::AnimatedSprite* anim = fluffyAnimated.Get()) {
        // The sprite may still report events after this component is gone; the handle then turns
        // them into nothing.
        const engine::Handle<Fluffy> self = this;
        anim->animationEventTriggered = [self](engine::AnimatedSprite&, const engine::AnimationClip& clip, int frame) {
            Fluffy* f = self.Get();
            // The frame number is used as an index below, so one outside the clip is dropped.
            if (!f || frame < 0 || frame >= static_cast<int>(clip.frames.size())) return;
            f->OnClipEvent(clip.frames[static_cast<std::size_t>(frame)].eventText);
        };
    } else {
        engine::Log::Warning("Fluffy: \"" + Name() + "\" has no animated sprite; the dragon plays no clips");
    }
    SetColor(1, 1, 1);
    // The meter's parts are set after the component is made.
    UpdateFlyOMeter();
    auto* bob = GetGameObject().GetComponent<Loop>();
    if (!bob) bob = GetGameObject().AddComponent<Loop>();
    // The bob starts from the local position the dragon has now, so it has to be placed before
    // Start.
    bob->Initialize(false, true, kBobCycle, GetTransform().LocalPosition(), kBobTarget);

    if (TouchManager* tm = TouchManager::GetInstance()) {
        engine::Collider* collider = GetGameObject().GetComponent<engine::Collider>();
        const engine::Handle<Fluffy> self = this;
        if (!collider)
            engine::Log::Warning("Fluffy: \"" + Name() + "\" has no collider; the dragon cannot be touched");
        else if (tm->RegisterCollider(Name(), collider, [self](const engine::Touch&) {
                     if (Fluffy* f = self.Get()) f->OnDragonTouched();
                 }))
            registered = true;
    }
    // Flies carried over from the game may be enough already. The check comes after the sprite is
    // found and whitened, so that the glow starts on a clean tint.
    CheckIfReadyToFire();
}

void Fluffy::Update() {
    if (!isPulsating) return;
    // The remainder keeps the time within one second, the length of a pulse: 0.95 plus a frame of
    // 0.1 goes on at 0.05.
    fireReadyTimePassed = std::fmod(fireReadyTimePassed + engine::Time::DeltaTime(), 1.0f);
    const float a = std::clamp(fireReadyCurve.Evaluate(fireReadyTimePassed), 0.0f, 1.0f);
    // At the curve's peak the tint is about 0.8 red and 0.7 green and blue; at 0 it is white.
    SetColor(1 - kGlowRed * a, 1 - kGlowGreenBlue * a, 1 - kGlowGreenBlue * a);
}

void Fluffy::FixedUpdate() {
    if (!isFiring || engine::Time::FixedTime() + kClockSlack < nextBallTime) return;
    // The angle comes from the ball's index, not from a running sum: a start of 30 and a step of 5
    // give 30, 35, 40.
    ShootFireball(startRotation + rotationStep * static_cast<float>(fireballsFired));
    fireballsFired += 1;
    // Ends once the count has passed `nuberOfFireballs`: a value of 10 gives eleven balls, indices
    // 0 to 10. Only then can a touch fire again.
    if (fireballsFired > nuberOfFireballs) {
        isFiring = false;
        ableToFire = true;
        fireProcessStarted = false;
    }
    // Counted from now, so a late step delays the rest of the sweep instead of firing several
    // balls at once.
    nextBallTime = engine::Time::FixedTime() + fireRate;
}

void Fluffy::OnDestroy() {
    // Only a registration that succeeded is undone, so a dragon whose name was refused does not
    // remove the entry of another.
    if (registered)
        if (TouchManager* tm = TouchManager::GetInstance()) tm->UnregisterCollider(Name());
    registered = false;
    if (Instance.Get() != this) return;
    Instance.Reset();
}

void Fluffy::ReportFields(engine::Fields& f) const {
    f("totalFliesToFire", totalFliesToFire)("fireRate", fireRate)("nuberOfFireballs", nuberOfFireballs);
    f("rotationStep", rotationStep)("firBallStartPos", firBallStartPos);
    f("fireball", fireball ? fireball->Path() : std::string())("flyOMeterBar", flyOMeterBar);
    f("flyOMeterLabel", flyOMeterLabel)("particleAnchor", particleAnchor)("flies", flies)("isLoaded", isLoaded);
    f("startRotation", startRotation)("startPosition", startPosition)("isFiring", isFiring);
    f("ableToFire", ableToFire)("nextBallTime", nextBallTime)("fireballsFired", fireballsFired);
    f("fireProcessStarted", fireProcessStarted)("clipQueue", clipQueue)("lastPlayedClip", lastPlayedClip);
    f("practiceHand", practiceHand)("isReadyButtonOnScreen", isReadyButtonOnScreen)("isPulsating", isPulsating);
    f("fireReadyTimePassed", fireReadyTimePassed);
}

// ---- Flies ----------------------------------------------------------------------------------------

void Fluffy::AddToFlies() { AddSomeFlies(1); }

void Fluffy::AddSomeFlies(int amount) { SetFlies(flies + amount); }

// One refill is worth ten flies: 3 refills add 30.
void Fluffy::AddRefills(int amount) { SetFlies(flies + amount * 10); }

// The order matters: StoreFlies can lead back here with the same count, and by then `isLoaded` is
// set, so the ready sound does not play twice.
void Fluffy::SetFlies(int amount) {
    flies = amount;
    UpdateFlyOMeter();
    CheckIfReadyToFire();
    StoreFlies();
}

void Fluffy::TakeFlies(int count) {
    // The game state's count is what the player owns; outside the practice a count handed in
    // (the first day's free flies) never takes flies away from it.
    const GameManager* gm = GameManager::GetInstance();
    // With 12 flies owned, a count of 5 handed in becomes 12; in the practice the 5 stands.
    if (gm && CurrentPlayState() != PlayState::PRACTICE_FLUFFY) count = std::max(count, gm->GetFlies());
    SetFlies(count);
}

void Fluffy::StoreFlies() {
    GameManager* gm = GameManager::GetInstance();
    // Flies gained or spent in the practice stay with the dragon and do not reach the game's
    // count.
    if (!gm || gm->GetFlies() == flies || CurrentPlayState() == PlayState::PRACTICE_FLUFFY) return;
    // Comes back here through GameManager::DragonFliesSet with the same count, which ends it.
    gm->SetNumberOfFliesAndUpdate(flies);
}

void Fluffy::UpdateFlyOMeter() {
    if (engine::TextLabel* label = flyOMeterLabel.Get()) label->SetText(std::to_string(flies));
    if (engine::ClippedSprite* bar = flyOMeterBar.Get()) {
        bar->clipBottomLeft = {0, 0};
        // The bar is cut at its filled share: 15 flies of 60 show the lowest quarter. A surplus
        // leaves it full, while the label still shows the true number.
        bar->clipTopRight = {1, std::clamp(static_cast<float>(flies) / totalFliesToFire, 0.0f, 1.0f)};
    }
}

void Fluffy::CheckIfReadyToFire() {
    // `isLoaded` works as a latch: more flies on a loaded dragon neither repeat the sound nor
    // restart the pulse.
    if (flies < totalFliesToFire || isLoaded) return;
    isLoaded = true;
    Play("FLUFFY_READY");
    SetColor(1, 1, 1);
    fireReadyTimePassed = 0;
    isPulsating = true;
    if (CurrentPlayState() == PlayState::PRACTICE_FLUFFY)
        practiceHand = engine::Installed<IPanelStack>::Get().InitHand("Cheerleader", "BL", kHandOffset, 0);
}

// Has to run after the flies are paid, since it looks at what is left. With a price of 50, a touch
// at 120 leaves 70 and the dragon stays loaded and glowing; the next leaves 20 and unloads it.
void Fluffy::KillAnim() {
    if (!isPulsating || flies >= totalFliesToFire) return;
    if (engine::AnimatedSprite* anim = fluffyAnimated.Get())
        Tween::GetTween(anim)->ChangeColor(anim->GetColor(), engine::Color(1, 1, 1, 1), kPulseFadeSeconds, false);
    fireReadyTimePassed = 0;
    // Stops Update from writing the tint, which would overwrite the fade to white just begun.
    isPulsating = false;
    isLoaded = false;
}

void Fluffy::SetColor(float r, float g, float b) {
    if (engine::AnimatedSprite* anim = fluffyAnimated.Get()) anim->SetColor(engine::Color(r, g, b, 1));
}

// ---- Clips ----------------------------------------------------------------------------------------

void Fluffy::PlayClip(const std::string& clipName) { clipQueue.push_back(clipName); }

void Fluffy::PlayClip(const std::vector<std::string>& clipNames) {
    if (clipNames.empty()) return;
    // Rounds the draw to 0 to 100 and takes the remainder: with three names a draw of 0.5 gives
    // 50, and 50 % 3 picks the last. The list must not be empty, or the remainder would divide by
    // zero.
    const int pick = engine::Mathf::RoundToInt(engine::Random::Value() * 100) % static_cast<int>(clipNames.size());
    clipQueue.push_back(clipNames[static_cast<std::size_t>(pick)]);
}

// Cuts in at once and leaves the queue as it is; the waiting clips go on at the next clip event.
void Fluffy::PlayClipForce(const std::string& clipName) { PlayNow(clipName); }

void Fluffy::PlayNow(const std::string& clipName) {
    lastPlayedClip = clipName;
    if (engine::AnimatedSprite* anim = fluffyAnimated.Get()) {
        anim->Stop();
        anim->Play(clipName);
    }
}

// Event texts other than "StartTheFire" are the cue for the next clip, so a clip without such an
// event holds up the queue. The fire event returns early, which lets the "fire" clip play on while
// the sweep starts.
void Fluffy::OnClipEvent(const std::string& eventText) {
    if (eventText == "StartTheFire") {
        Play("FLUFFY_FIRE");
        LaunchSweep();
        return;
    }
    if (clipQueue.empty()) {
        // An idle dragon is left alone, or each event of the idle clip would start it over.
        if (lastPlayedClip != "idle") PlayNow("idle");
        return;
    }
    // Copied, because the erase below would leave a reference to the front element dangling.
    const std::string next = clipQueue.front();
    clipQueue.erase(clipQueue.begin());
    PlayNow(next);
}

void Fluffy::Show(bool shown) {
    GetGameObject().SetActive(shown);
    ShowFlyOMeter(shown);
    if (shown) return;
    // A hidden dragon would otherwise come back with a stale queue, or stuck mid-sweep.
    clipQueue.clear();
    // `isLoaded` and the flies are not touched: a loaded dragon comes back loaded, and the price
    // of a sweep cut short is not returned.
    isFiring = fireProcessStarted = false;
    ableToFire = true;
    lastPlayedClip = "idle";
}

void Fluffy::ShowFlyOMeter(bool shown) {
    // Pushed back out of the play plane, the meter would still peek over the scenery; it stays
    // active, as the day's set-up looks it up by name.
    engine::ClippedSprite* bar = flyOMeterBar.Get();
    if (bar) bar->SetEnabled(shown);
    if (engine::TextLabel* label = flyOMeterLabel.Get()) label->SetEnabled(shown);
    // The frame is found as the parent of the bar, so without a bar it keeps its present state.
    if (engine::Transform* meter = bar ? bar->GetTransform().Parent() : nullptr)
        if (auto* frame = meter->GetGameObject().GetComponent<engine::Sprite>()) frame->SetEnabled(shown);
}

// ---- Fire -----------------------------------------------------------------------------------------

void Fluffy::OnDragonTouched() {
    const GameManager* gm = GameManager::GetInstance();
    if (!gm || gm->GetDayCount() < kFirstDragonDay || gm->GetDayCount() >= kFinalDay) return;
    const PlayState state = CurrentPlayState();
    if (state != PlayState::PLAYING && state != PlayState::BOSS && state != PlayState::FINAL_BOSS &&
        state != PlayState::PRACTICE_FLUFFY)
        return;
    // `isFiring` turns true only at the clip's event; `ableToFire` blocks a second touch in the
    // time before that.
    if (!isLoaded || isFiring || !ableToFire) return;

    // Paid at the touch, before KillAnim, which decides by the remaining flies whether the dragon
    // stays loaded.
    flies -= totalFliesToFire;
    KillAnim();
    PlayClipForce("fire");
    fireProcessStarted = true;
    ableToFire = false;
    UpdateFlyOMeter();
    StoreFlies();
    if (engine::GameObject* anchor = particleAnchor.Get())
        if (ParticleFX* fx = ParticleFX::GetInstance()) {
            engine::Vector3 at = anchor->GetTransform().Position();
            at.z -= kDisplayEffectLift;
            fx->PlayParticleEffect("FLUFFY_FLY_DISPLAY", at);
        }

    if (state != PlayState::PRACTICE_FLUFFY) return;
    // Later shots in the same practice do not bring up the button and its hand again; the flag is
    // cleared in Awake.
    if (!isReadyButtonOnScreen) {
        isReadyButtonOnScreen = true;
        if (Spawn* spawner = Spawn::GetInstance()) spawner->DisplayReadyButton();
        IPanelStack& panels = engine::Installed<IPanelStack>::Get();
        if (engine::GameObject* hand = panels.InitHand("ReadyButton", "TL", kHandOffset, kReadyHandDelay))
            panels.SetupShowHideCycle(*hand, kReadyHandShow, kReadyHandHide);
    }
    if (engine::GameObject* hand = practiceHand.Get()) engine::Destroy(hand);
    // Cleared together with the hand, so that a reload in the practice can store a new one.
    practiceHand.Reset();
}

// Picks the highest balloon strictly between 0 and kAimBandTop: of heights 300, 900 and 1300 it
// takes 900. With no balloons at all it returns a point at the band's top; with balloons only
// outside the band, the origin.
engine::Vector3 Fluffy::AimPoint() {
    const std::vector<engine::GameObject*> balloons = engine::GameObject::FindGameObjectsWithTag(tags::kBalloon);
    if (balloons.empty()) return {0, kAimBandTop, 0};
    const engine::GameObject* best = nullptr;
    for (const engine::GameObject* b : balloons) {
        const float y = b->GetTransform().Position().y;
        if (y > 0 && y < kAimBandTop && (!best || y > best->GetTransform().Position().y)) best = b;
    }
    return best ? best->GetTransform().Position() : engine::Vector3{0, 0, 0};
}

void Fluffy::LaunchSweep() {
    const engine::GameObject* start = firBallStartPos.Get();
    const engine::Vector3 from = start ? start->GetTransform().Position() : GetTransform().Position();
    const engine::Vector3 aim = AimPoint();
    // From (0, 0) to a balloon at (500, 320), the lift makes the height 500 and the angle 45, so
    // the sweep starts at 30 degrees. The aim is taken once; the balls do not follow a balloon
    // that moves on.
    startRotation = std::atan2(aim.y + kAimLift - from.y, aim.x - from.x) * engine::Mathf::Rad2Deg - kSweepLead;
    // Kept for ShootFireball, in case the start object is gone before the sweep ends.
    startPosition = from;
    fireballsFired = 0;
    isFiring = true;
    // The first ball waits one `fireRate` too.
    nextBallTime = engine::Time::FixedTime() + fireRate;
}

void Fluffy::ShootFireball(float angle) {
    // FixedUpdate still counts these empty shots, so the sweep ends and the dragon can be touched
    // again.
    if (!fireball) {
        engine::Log::Warning("Fluffy: no fireball template; the sweep fires nothing");
        return;
    }
    const engine::GameObject* start = firBallStartPos.Get();
    // Read anew for each ball, because the dragon bobs during the sweep.
    const engine::Vector3 from = start ? start->GetTransform().Position() : startPosition;
    engine::GameObject* ball = engine::Instantiate(fireball, from, engine::Vector3::Zero());
    if (!ball) return;
    // The extra 90 degrees make the ball's own downward axis point along its flight: at angle 0 it
    // flies right and is turned by 90.
    ball->GetTransform().SetEulerAngles({0, 0, angle + 90});
    const float rad = angle * engine::Mathf::Deg2Rad;
    // The direction has length 1, so each ball flies at kFireballSpeed whatever its angle: at 60
    // degrees about 250 across and 433 up. A ball without a body gets no velocity.
    if (engine::Rigidbody* body = ball->GetComponent<engine::Rigidbody>())
        body->SetVelocity(engine::Vector3{std::cos(rad), std::sin(rad), 0} * kFireballSpeed);
}

}  // namespace hamfall
