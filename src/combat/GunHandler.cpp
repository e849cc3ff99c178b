/*
 * Turns a drag by finger or mouse into the aim and the shot of the gun. Awake looks up sprite ids
 * and subscribes to changes of arrow kind; Start finds the parent gun and sets how touches are
 * claimed. Update then claims a finger, records the press, turns the gun while the drag lasts and
 * swings it back afterwards. The release leads through UpHandler to FireArrow, which launches
 * arrows and charges ammunition. fingerId and isMouseDown carry the drag between these calls,
 * while readyToFire and nextFireTime hold back the next shot.
 */
#include "combat/GunHandler.h"

#include "combat/Arrow.h"
#include "combat/CombatTags.h"
#include "combat/TouchManager.h"
#include "engine/Collider.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Installed.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "engine/Time.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/IAlerts.h"
#include "game/IArrowButtons.h"
#include "game/IPanelStack.h"
#include "game/Spawn.h"
#include "util/Tween.h"

#include <algorithm>
#include <cmath>

namespace hamfall {

// The gun that woke last. Older guns keep their subscription but compare themselves with this
// handle and stay quiet.
engine::Handle<GunHandler> GunHandler::hookedGun;

namespace {

void Play(const std::string& id) {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound(id, false);
}

// The play states in which a release may launch an arrow. In the others FireArrow still moves the
// loaded picture but spends nothing.
bool GunFires(PlayState s) {
    return s == PlayState::PLAYING || s == PlayState::PRACTICE_GUN || s == PlayState::PRACTICE_FLUFFY ||
           s == PlayState::BOSS || s == PlayState::FINAL_BOSS;
}

bool InPractice(PlayState s) { return s == PlayState::PRACTICE_GUN || s == PlayState::PRACTICE_FLUFFY; }

// Brings an angle into [0, 360), the range ClampAim and SwingBack expect. fmod keeps the sign, so
// -30 becomes 330; a tiny negative can round up to exactly 360 when 360 is added, which the last
// line turns into 0.
float Normalised(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360;
    return a >= 360 ? a - 360 : a;
}

// Counterclockwise for positive degrees, z untouched: (1, 0) turned by 90 gives (0, 1).
engine::Vector3 TurnedAboutZ(engine::Vector3 v, float degrees) {
    const float r = degrees * engine::Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// The finger's phase as the device reports it now: the tracker hands a release the state of
// the frame before the lift, which never says canceled.
bool CanceledNow(int fingerId) {
    for (const engine::Touch& t : engine::Input::Touches())
        if (t.fingerId == fingerId) return t.phase == engine::TouchPhase::Canceled;
    return false;
}

}  // namespace

// One event shared by every gun, built on the first call, so a listener can subscribe before any
// gun exists.
engine::Event<>& GunHandler::PracticeArrowFired() {
    static engine::Event<> e;
    return e;
}

// ---- Lifecycle ------------------------------------------------------------------------------------

void GunHandler::Awake() {
    LookUpSpriteIds();
    ListenToTheGame();
}

// The callback captures a bare this, so it must compare with hookedGun before it touches a member;
// OnDestroy clears the handle, which silences it.
void GunHandler::ListenToTheGame() {
    engine::Handle<GunHandler> self = this;
    hookedGun = self;
    arrowTypeSet = GameManager::ArrowTypeSet().Listen([this] {
        if (hookedGun.Get() == this) SetLoadedArrow();
    });
}

// An id stays -1 when the picture, its collection or the name is missing. SetLoadedArrow skips
// negative ids and leaves the picture as it is.
void GunHandler::LookUpSpriteIds() {
    if (engine::GameObject* o = loadedArrowSprite.Get()) loadedArrowSpriteBase = o->GetComponent<engine::Sprite>();
    const engine::Sprite* base = loadedArrowSpriteBase.Get();
    const engine::SpriteCollection* collection = base ? base->Collection() : nullptr;
    auto id = [collection](const std::string& name) {
        return collection && !name.empty() ? collection->GetSpriteIdByName(name) : -1;
    };
    normalId = id(normalArrowSprite);
    doubleId = id(doubleArrowSprite);
    fireId = id(fireArrowSprite);
    metalId = id(metalArrowSprite);
    heavyId = id(heavyArrowSprite);
    normalUpgrId = id(normalUpgrArrowSprite);
    doubleUpgrId = id(doubleUpgrArrowSprite);
    fireUpgrId = id(fireUpgrArrowSprite);
    metalUpgrId = id(metalUpgrArrowSprite);
    heavyUpgrId = id(heavyUpgrArrowSprite);
}

// The gun and the manager must be found before SetControlMode, because the manager gives the mode
// and the collider may sit on the gun.
void GunHandler::Start() {
    if (engine::Transform* parent = GetTransform().Parent()) gun = &parent->GetGameObject();
    Manager = GameManager::GetInstance();
    Spawner = Spawn::GetInstance();
    if (engine::GameObject* container = engine::GameObject::Find("ArrowButtonContainer"))
        radioGroupScript = engine::Installed<IArrowButtons>::Get().FindSelector(*container);
    if (!gun) engine::Log::Warning("GunHandler: \"" + Name() + "\" has no parent gun to turn; it cannot aim");
    // Only the alpha is cleared, so the line is invisible until ShowLaserGuide sets its colour.
    if (engine::Sprite* laser = laserGuide.Get()) {
        engine::Color c = laser->GetColor();
        c.a = 0;
        laser->SetColor(c);
    }
    const GameManager* gm = Manager.Get();
    SetControlMode(gm && gm->GetControl() ? 1 : 0);
    fingerId = -1;
    // The picture of the kind in the gun, which need not be the template's.
    SetLoadedArrow();
    practiceHandDestroyed = false;
}

// Gives back what the touch manager holds for this gun. The collider is withdrawn only if this
// gun's own registration succeeded, as it is filed under a name.
void GunHandler::OnDestroy() {
    if (TouchManager* tm = TouchManager::GetInstance()) {
        if (registered) tm->UnregisterCollider(Name());
        if (fingerId != -1) tm->StopTracking(fingerId);
    }
    // A newer gun may have taken over answering the game; only this one gives itself up.
    if (hookedGun.Get() != this) return;
    hookedGun.Reset();
}

// ---- Input -----------------------------------------------------------------------------------------

void GunHandler::SetControlMode(int mode) {
    TouchManager* tm = TouchManager::GetInstance();
    if (!tm) return;
    // In mode 0 a touch must hit the registered collider to claim the gun. In the other mode no
    // collider is registered and Update takes the finger that GetGlobalFingerId reports.
    if (mode == 0) {
        engine::Collider* collider = TouchCollider();
        if (!collider) {
            engine::Log::Warning("GunHandler: no collider on the gun to register; the gun cannot be touched");
            return;
        }
        // The callback holds a handle rather than a pointer, so a touch arriving after the gun is
        // destroyed does nothing.
        engine::Handle<GunHandler> self = this;
        if (tm->RegisterCollider(Name(), collider, [self](const engine::Touch& t) {
                if (GunHandler* g = self.Get()) g->StartTouchTracking(t);
            }))
            registered = true;
    } else {
        tm->UnregisterCollider(Name());
        registered = false;
    }
}

// Only claims the finger. The next Update sees a finger without a press and starts the pull, so
// both control modes go through the same steps.
void GunHandler::StartTouchTracking(const engine::Touch& t) {
    const GameManager* gm = Manager.Get();
    if (!gm) gm = GameManager::GetInstance();
    if (!gm) return;
    if (fingerId == -1 && !isMouseDown && gm->GetState() != GameState::PAUSED &&
        gm->GetState() != GameState::TRANSITION)
        fingerId = t.fingerId;
}

engine::Vector3 GunHandler::WorldPoint(engine::Vector2 screen) { return TouchManager::HitRay(screen).origin; }

void GunHandler::DownHandlerTouch(const engine::Touch& t) {
    const engine::Vector3 p = WorldPoint(t.position);
    DownHandler(p.x, p.y, p.z);
}

// Both drag flags are cleared before the checks, so an abandoned shot still leaves the gun free
// for the next touch. A missing manager counts as held. readyToFire is not changed here, so a
// canceled pull costs no reload.
void GunHandler::UpHandlerTouch(const engine::Touch& t) {
    isMouseDown = false;
    const int finger = t.fingerId;
    fingerId = -1;
    const GameManager* gm = Manager.Get();
    const bool held = !gm || gm->GetState() == GameState::PAUSED || gm->GetState() == GameState::TRANSITION;
    if (t.phase == engine::TouchPhase::Canceled || CanceledNow(finger) || held) {
        // Nothing is fired, but the handle does not stay pulled back.
        const engine::Vector3 h = GetTransform().LocalPosition();
        GetTransform().SetLocalPosition({0, h.y, h.z});
        return;
    }
    const engine::Vector3 p = WorldPoint(t.position);
    UpHandler(p.x, p.y, p.z);
}

// Keeps the start point of the drag and the gun's rotation at that moment; AimAngle turns relative
// to that rotation. A refused press leaves isMouseDown false, so Update tries again while the
// finger is still tracked.
void GunHandler::DownHandler(float x, float y, float z) {
    const GameManager* gm = Manager.Get();
    if (!gm || gm->GetState() == GameState::PAUSED) return;
    mouseDownPos = {x, y, z};
    isMouseDown = true;
    if (engine::Transform* g = Gun()) savedRotation = g->EulerAngles();
    Play("GUN_PULL");
}

void GunHandler::UpHandler(float x, float y, float z) {
    isMouseDown = false;
    engine::Vector3 h = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({0, h.y, h.z});
    // A release during the reload only slides the handle back.
    if (!readyToFire) return;
    FireArrow({x, y, z});
    // Cleared after FireArrow, not before: firing the last arrow of a kind can switch kinds, and
    // if that leads to SetLoadedArrow it sets readyToFire again.
    readyToFire = false;
    const float now = engine::Time::ScaledTime();
    // With a reloadRate of 0.5, a release at 10 makes the gun ready on the first frame after 10.5.
    // The reload starts even if the drag was too short to launch anything.
    nextFireTime = now + reloadRate;
    reTurnTime = now + reTurnDelay;
}

// ---- The frame -------------------------------------------------------------------------------------

engine::Transform* GunHandler::Gun() const {
    engine::GameObject* g = gun.Get();
    return g ? &g->GetTransform() : nullptr;
}

// The handle's own collider wins over the gun's. The parent is asked directly when the gun handle
// is empty.
engine::Collider* GunHandler::TouchCollider() const {
    if (engine::Collider* own = GetGameObject().GetComponent<engine::Collider>()) return own;
    const engine::Transform* g = Gun();
    if (!g) g = GetTransform().Parent();
    return g ? g->GetGameObject().GetComponent<engine::Collider>() : nullptr;
}

bool GunHandler::ControlModeOne() const {
    const GameManager* gm = Manager.Get();
    return gm && gm->GetControl();
}

void GunHandler::Update() {
    // Runs before the pause check, so the hand also goes when arrows arrive while play is paused.
    TakeAwayDryGunHand();
    const Spawn* spawn = Spawner.Get();
    if (!spawn) spawn = Spawn::GetInstance();
    if (!spawn || spawn->currentPlayState == PlayState::PAUSED) return;
    const float now = engine::Time::ScaledTime();
    if (!readyToFire && nextFireTime < now) {
        readyToFire = true;
        LoadNewArrow();
    }

    TouchManager* tm = TouchManager::GetInstance();
    if (engine::Input::TouchCount() > 0 && tm) {
        const GameManager* gm = Manager.Get();
        // Needs the control mode without a collider; otherwise the finger comes from
        // StartTouchTracking.
        if (fingerId == -1 && !isMouseDown && gm && gm->GetState() != GameState::PAUSED && gm->GetControl())
            fingerId = tm->GetGlobalFingerId();
        // A finger that lifted before the gun took it is gone: the gun must not aim at nothing.
        if (fingerId != -1 && !tm->IsTracked(fingerId)) {
            fingerId = -1;
            isMouseDown = false;
        }
        // The release callback is set before the press is recorded, so a pull that has begun
        // already has its way to UpHandlerTouch.
        if (fingerId != -1 && !isMouseDown) {
            engine::Handle<GunHandler> self = this;
            tm->SetCallbackForTracker(fingerId, [self](const engine::Touch& t) {
                if (GunHandler* g = self.Get()) g->UpHandlerTouch(t);
            });
            DownHandlerTouch(tm->GetTouchForFingerId(fingerId));
        }
        // Kept in a field because this block is skipped in a frame without touches; the aim below
        // then uses the last known point.
        if (fingerId != -1 && isMouseDown) touchEndPos = WorldPoint(tm->GetTouchForFingerId(fingerId).position);
    }

    engine::Transform* g = Gun();
    if (!g) return;
    if (!isMouseDown) {
        const float a = Normalised(g->EulerAngles().z);
        // Waits out reTurnDelay after a shot, then moves one step each frame until the angle is
        // exactly 0.
        if (a == 0 || now <= reTurnTime) return;
        g->SetEulerAngles({0, 0, SwingBack(a)});
        return;
    }

    const engine::Vector3 p = fingerId != -1 ? touchEndPos : WorldPoint(engine::Input::MousePosition());
    mouseDownPos.z = 0;
    const float dx = p.x - mouseDownPos.x, dy = p.y - mouseDownPos.y;
    const float drag = std::sqrt(dx * dx + dy * dy);
    // A drag this short leaves the gun and the handle where the previous frame put them.
    if (drag <= kDeadDrag) return;
    const engine::Vector3 gp = g->Position();
    // Arrows fly along the gun's negative x axis. Aiming from the finger to the gun therefore
    // shoots towards the finger, while aiming along the drag shoots the opposite way, like a
    // slingshot.
    const engine::Vector3 v =
        ControlModeOne() ? engine::Vector3{gp.x - p.x, gp.y - p.y, 0} : engine::Vector3{dx, dy, 0};
    // Beyond kFullDrag a longer pull changes neither the strength of the turn nor the slide of the
    // handle, so the ratio stays at most 1.
    const float f = std::min(drag, kFullDrag);
    rotateRatio = f / kFullDrag;
    g->SetEulerAngles({savedRotation.x, savedRotation.y, AimAngle(v, savedRotation.z, rotateRatio)});
    engine::Vector3 h = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({f * kHandleSlide, h.y, h.z});
}

// Measures the aim relative to the saved rotation, so the turn takes the short way across 0. With
// savedZ 350, an aim at 10 degrees and ratio 0.5, the difference is 20, half of it is 10, and 360
// normalises to 0. Clamping comes last, on the normalised angle.
float GunHandler::AimAngle(engine::Vector3 aim, float savedZ, float ratio) {
    const engine::Vector3 v = TurnedAboutZ(aim, -savedZ);
    const float alpha = std::atan2(v.y, v.x) * engine::Mathf::Rad2Deg;
    return ClampAim(Normalised(savedZ + ratio * alpha));
}

// Expects an angle in [0, 360). The allowed arc runs through 0, so each half has its own limit.
float GunHandler::ClampAim(float z) {
    // Straight back (180) counts with the lower half: no aim may point the gun backwards.
    if (z >= 0 && z <= 180 && z > kLowestAim) return kLowestAim;
    if (z > 180 && z < 360 && z < kHighestAim) return kHighestAim;
    return z;
}

// Takes away about a tenth of the remaining angle by the shorter way: 340 becomes 342, and 22
// becomes 20. Such steps alone would only creep towards 0, so the last tenth of a degree snaps to
// 0, which is the value Update tests for.
float GunHandler::SwingBack(float z) {
    const float a = z > 180 ? z + (360 - z) / 10 : z / 1.1f;
    return std::fabs(a) > 359.9f || std::fabs(a) < 0.1f ? 0 : a;
}

// Looks downwards from the kind below the given one, then again from the top. With {3, 0, 0, 2, 0}
// and kind 2 it picks 0, although kind 3 has arrows; with {0, 0, 0, 2, 0} it picks 3. The result
// is -1 when nothing is left.
int GunHandler::NextKind(const std::array<int, 5>& ammunition, int kind) {
    for (int k = std::min(kind, 5) - 1; k >= 0; --k)
        if (ammunition[static_cast<std::size_t>(k)] >= 1) return k;
    for (int k = 4; k >= 0; --k)
        if (ammunition[static_cast<std::size_t>(k)] >= 1) return k;
    return -1;
}

// ---- Firing ----------------------------------------------------------------------------------------

void GunHandler::FireArrow(engine::Vector3 endPos) {
    GameManager* gm = Manager.Get();
    if (!gm) return;
    if (gm->GetAllAmmoAmount() == 0) {
        Play("EMPTY_GUN");
        PlaceLoadedArrow(kUnloadedPosition);
        return;
    }
    const Spawn* spawn = Spawner.Get();
    if (!spawn) spawn = Spawn::GetInstance();
    // Without a Spawn the state counts as paused, so nothing is launched.
    const PlayState play = spawn ? spawn->currentPlayState : PlayState::PAUSED;
    // Comes before the distance check, so even a release too short to fire takes the practice hand
    // away.
    if (!practiceHandDestroyed && play == PlayState::PRACTICE_GUN) {
        if (engine::GameObject* hand = engine::GameObject::FindWithTag(tags::kMightyHand)) {
            engine::Destroy(hand);
            practiceHandDestroyed = true;
            engine::Installed<IAlerts>::Get().DisplayCombo("^0THAT'S IT!", {0, 0, 0});
        }
    }
    // Read once, because the code below may select another kind while the count and the label
    // still belong to the one fired.
    const int k = gm->GetCurrentArrowType();
    const float dx = endPos.x - mouseDownPos.x, dy = endPos.y - mouseDownPos.y;
    engine::Transform* g = Gun();
    // The kind is checked first since it then serves as an array index.
    if (IsAmmunitionKind(k) && gm->GetAmmunition()[static_cast<std::size_t>(k)] > 0 &&
        std::sqrt(dx * dx + dy * dy) > kShortestShot && GunFires(play) && g) {
        const std::size_t kind = static_cast<std::size_t>(k);
        const bool upgraded = gm->GetArrowUpgradeStatus()[kind] == 1;
        const engine::Vector3 angles = g->EulerAngles();
        engine::Vector3 d = engine::Transform::Rotation::FromEuler(angles).Apply({1, 0, 0});
        d = d.Magnitude() < 0.00001f ? engine::Vector3::Zero() : d.Normalized();
        const engine::Vector3 from = GetTransform().Position();
        int count = 1;
        if (k == static_cast<int>(ArrowTypes::multi)) {
            const int ammo = gm->GetAmmunition()[kind];
            // Never launches more than is left: upgraded with 2 arrows gives 2, plain with 1 gives
            // 1.
            count = upgraded ? std::min(ammo, 3) : (ammo >= 2 ? 2 : 1);
            const float start = upgraded ? fanStartUpgraded : fanStartPlain;
            Arrow* parent = nullptr;
            for (int i = 0; i < count; ++i) {
                // Spreads the fan evenly from its start angle. If the start were -5 and the step
                // 5, three arrows would leave at -5, 0 and 5 degrees from the aim.
                const float offset = start + fanStep * static_cast<float>(i);
                engine::Transform* a = LaunchArrow(arrows[1], TurnedAboutZ(d, offset), from, angles.z + offset);
                Arrow* arrow = a ? a->GetGameObject().GetComponent<Arrow>() : nullptr;
                if (!arrow) continue;
                // The first copy that has an Arrow becomes the parent of the later ones, even if
                // an earlier launch failed.
                if (!parent) {
                    parent = arrow;
                } else {
                    arrow->SetParent(*parent);
                }
            }
        } else {
            // Plain templates sit at 0 to 4 and upgraded ones five places further: upgraded kind 3
            // uses arrows[8].
            LaunchArrow(arrows[upgraded ? kind + 5 : kind], d, from, angles.z);
        }
        // Practice shots are announced but cost no ammunition.
        if (InPractice(play)) {
            PracticeArrowFired().Invoke();
        } else {
            gm->UseArrows(k, count);
        }
        if (gm->GetAmmunition()[kind] < 1) {
            gm->EmptyArrows(k);
            const int next = NextKind(gm->GetAmmunition(), k);
            if (next >= 0) {
                // With the buttons present the change goes through a click on them; the manager is
                // set directly only without them.
                if (engine::Component* radios = radioGroupScript.Get()) {
                    engine::Installed<IArrowButtons>::Get().Clicked(*radios, next);
                } else {
                    gm->SetArrowType(next);
                }
            } else {
                gm->SetOutOfAmmo(true);
            }
        }
        if (engine::Component* radios = radioGroupScript.Get())
            engine::Installed<IArrowButtons>::Get().UpdateRadioLabel(*radios, k);
    }
    // Also reached when no arrow was launched. LoadNewArrow slides the picture back once the
    // reload is over.
    PlaceLoadedArrow(kUnloadedPosition);
    // An already empty gun returned at the top, so this follows the shot that spent the last
    // arrow. A shop that has children gets no hand.
    if (gm->GetAllAmmoAmount() == 0) {
        engine::GameObject* shop = engine::GameObject::Find("ArrowShop");
        if (shop && shop->GetTransform().ChildCount() == 0)
            dryGunHand = engine::Installed<IPanelStack>::Get().InitHand("ArrowShop", "TR", {0, 0, -10}, 0);
    }
}

void GunHandler::TakeAwayDryGunHand() {
    engine::GameObject* hand = dryGunHand.Get();
    if (!hand) return;
    // Arrows came from anywhere (a pickup, the shop, the day's minimum): the shop need not be pointed at.
    const GameManager* gm = Manager.Get();
    if (!gm) gm = GameManager::GetInstance();
    if (gm && gm->GetAllAmmoAmount() > 0) {
        engine::Destroy(hand);
        dryGunHand.Reset();
    }
}

// The force is only a direction; the speed comes from the template's Arrow. It is negated because
// the gun's x axis points away from the flight: (1, 0, 0) at speed 50 gives (-50, 0, 0). Without
// an Arrow the copy is placed with speed 0.
engine::Transform* GunHandler::LaunchArrow(const engine::Template* arrowTemplate, engine::Vector3 force,
                                           engine::Vector3 position, float rotation) {
    if (!arrowTemplate) {
        engine::Log::Warning("GunHandler: the arrow kind has no template; nothing is fired");
        return nullptr;
    }
    engine::GameObject* copy =
        engine::Instantiate(arrowTemplate, {position.x, position.y, kLaunchZ}, engine::Vector3::Zero());
    if (!copy) return nullptr;
    copy->GetTransform().SetEulerAngles({0, 0, rotation});
    const Arrow* arrow = copy->GetComponent<Arrow>();
    const float speed = arrow ? arrow->ArrowSpeed : 0;
    if (engine::Rigidbody* body = copy->GetComponent<engine::Rigidbody>()) body->SetVelocity(force * -speed);
    if (arrow && !arrow->clipId.empty()) Play(arrow->clipId);
    return &copy->GetTransform();
}

// ---- The loaded arrow and the laser ------------------------------------------------------------------

void GunHandler::PlaceLoadedArrow(engine::Vector3 local) {
    engine::GameObject* o = loadedArrowSprite.Get();
    if (!o) return;
    // A slide still running would move the picture away from the place set next.
    if (Tween* tween = o->GetComponent<Tween>()) tween->StopAllCoroutines();
    o->GetTransform().SetLocalPosition(local);
}

// Ends in LoadNewArrow whether or not the picture changed, so selecting a kind also cuts a running
// reload short.
void GunHandler::SetLoadedArrow() {
    const GameManager* gm = Manager.Get();
    if (!gm) gm = GameManager::GetInstance();
    engine::Sprite* sprite = loadedArrowSpriteBase.Get();
    if (gm && sprite && IsAmmunitionKind(gm->GetCurrentArrowType())) {
        const int k = gm->GetCurrentArrowType();
        const bool upgraded = gm->GetArrowUpgradeStatus()[static_cast<std::size_t>(k)] == 1;
        const std::array<int, 5> plain{normalId, doubleId, fireId, metalId, heavyId};
        const std::array<int, 5> upgr{normalUpgrId, doubleUpgrId, fireUpgrId, metalUpgrId, heavyUpgrId};
        const int id = (upgraded ? upgr : plain)[static_cast<std::size_t>(k)];
        if (id >= 0) sprite->SetSpriteId(id);
    }
    LoadNewArrow();
}

void GunHandler::LoadNewArrow() {
    const GameManager* gm = Manager.Get();
    if (!gm) gm = GameManager::GetInstance();
    engine::GameObject* o = loadedArrowSprite.Get();
    if (gm && o && gm->GetCurrentArrowAmount() > 0) {
        Tween* tween = Tween::GetTween(o);
        tween->StopAllCoroutines();
        // Starts from the current position, so an interrupted slide goes on without a jump.
        tween->ChangeLocalPosition(o->GetTransform().LocalPosition(), kLoadedPosition, kLoadTime, false);
    }
    // Set even when the current kind is empty: a release must still reach FireArrow for the empty
    // gun to click.
    readyToFire = true;
}

// Shows the line in full white and fades it to transparent yellow. A call during a fade drops the
// old tween and starts again at full strength.
void GunHandler::ShowLaserGuide(float duration) {
    engine::Sprite* laser = laserGuide.Get();
    if (!laser) return;
    engine::GameObject& o = laser->GetGameObject();
    if (Tween* old = o.GetComponent<Tween>()) {
        old->StopAllCoroutines();
        engine::Destroy(old);
    }
    laser->SetColor({1, 1, 1, 1});
    // A fresh tween (the old one goes at the end of the frame), destroyed when the fade is done.
    Tween* tween = o.AddComponent<Tween>();
    tween->ChangeColor({1, 1, 1, 1}, {1, 1, 0, 0}, duration, false);
    // The action runs after the delay, when the tween or the sprite may be gone; handles let it
    // test each one.
    engine::Handle<Tween> handle = tween;
    engine::Handle<engine::Sprite> line = laser;
    tween->InvokeAction(
        [handle, line] {
            // The fade's own last step may not come before its tween goes: end it here.
            if (engine::Sprite* l = line.Get()) l->SetColor({1, 1, 0, 0});
            if (Tween* t = handle.Get()) engine::Destroy(t);
        },
        duration, false);
}

void GunHandler::ReportFields(engine::Fields& f) const {
    std::vector<std::string> paths;
    // A missing template is reported as an empty path, so the positions in the list still match
    // the indices of arrows.
    for (const engine::Template* t : arrows) paths.push_back(t ? t->Path() : std::string());
    f("arrows", paths)("loadedArrowSprite", loadedArrowSprite);
    f("normalArrowSprite", normalArrowSprite)("doubleArrowSprite", doubleArrowSprite)("fireArrowSprite",
                                                                                      fireArrowSprite);
    f("metalArrowSprite", metalArrowSprite)("heavyArrowSprite", heavyArrowSprite);
    f("normalUpgrArrowSprite", normalUpgrArrowSprite)("doubleUpgrArrowSprite", doubleUpgrArrowSprite);
    f("fireUpgrArrowSprite", fireUpgrArrowSprite)("metalUpgrArrowSprite", metalUpgrArrowSprite);
    f("heavyUpgrArrowSprite", heavyUpgrArrowSprite)("laserGuide", laserGuide);
    f("mouseDownPos", mouseDownPos)("touchEndPos", touchEndPos)("isMouseDown", isMouseDown);
    f("savedRotation", savedRotation)("gun", gun)("Manager", Manager)("Spawner", Spawner);
    f("radioGroupScript", radioGroupScript)("rotateRatio", rotateRatio)("reloadRate", reloadRate);
    f("reTurnDelay", reTurnDelay)("nextFireTime", nextFireTime)("reTurnTime", reTurnTime)("readyToFire", readyToFire);
    f("loadedArrowSpriteBase", loadedArrowSpriteBase);
    f("normalId", normalId)("doubleId", doubleId)("fireId", fireId)("metalId", metalId)("heavyId", heavyId);
    f("normalUpgrId", normalUpgrId)("doubleUpgrId", doubleUpgrId)("fireUpgrId", fireUpgrId);
    f("metalUpgrId", metalUpgrId)("heavyUpgrId", heavyUpgrId)("fingerId", fingerId);
    // The touch is flattened into four numbers: finger, x, y and phase.
    f("touch", std::vector<float>{static_cast<float>(touch.fingerId), touch.position.x, touch.position.y,
                                  static_cast<float>(static_cast<int>(touch.phase))});
    f("practiceHandDestroyed", practiceHandDestroyed);
    f("fanStartPlain", fanStartPlain)("fanStartUpgraded", fanStartUpgraded)("fanStep", fanStep);
}

}  // namespace hamfall
