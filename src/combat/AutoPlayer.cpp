#include "combat/AutoPlayer.h"

#include "combat/Balloon.h"
#include "combat/GunHandler.h"

#include "engine/Camera.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/ArrowTypes.h"
#include "game/GameManager.h"
#include "game/PlayState.h"
#include "ui/BasicButton.h"
#include "ui/PanelManager.h"

#include <array>
#include <cmath>
#include <vector>

namespace hamfall {

namespace {

engine::Handle<AutoPlayer> instance;

// Its own finger, far from those a person's first touches get.
constexpr int kFinger = 7;
constexpr float kEscapeMargin = 220;
// Balloons this close to the target are hit by the same fan or fire.
constexpr float kCrowdRadius = 260;

engine::GameObject* FindActive(const std::string& name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    if (!o) o = engine::GameObject::Find(name + "(Clone)");
    return o && o->ActiveInHierarchy() ? o : nullptr;
}

bool TakesClicks(const engine::GameObject* o) {
    const BasicButton* b = o ? o->GetComponent<BasicButton>() : nullptr;
    return b && b->buttonEnabled;
}

std::uint64_t Key(const engine::GameObject* o) {
    return (static_cast<std::uint64_t>(o->Id().generation) << 32) | o->Id().slot;
}

bool ShootingState(PlayState s) {
    return s == PlayState::PLAYING || s == PlayState::BOSS || s == PlayState::FINAL_BOSS ||
           s == PlayState::PRACTICE_GUN || s == PlayState::PRACTICE_FLUFFY;
}

// The button each panel is left by, when the autoplayer wants to go on playing.
const char* ExitButtonOf(const std::string& panelId) {
    if (panelId == "PausePanel") return "ButtonBackToGame";
    if (panelId == "NextDayPanel") return "ButtonNext";
    if (panelId == "GameOverPanel") return "ButtonRestartGameOver";
    if (panelId == "ArrowShopPanel") return "ButtonArrowShopBack";
    if (panelId == "AchievementsPanel") return "ButtonHideAchievements";
    return "ButtonOK";
}

}  // namespace

AutoPlayer* AutoPlayer::Enable() {
    if (AutoPlayer* live = instance.Get()) return live;
    engine::GameObject* o = engine::GameObject::Create("AutoPlayer");
    engine::DontDestroyOnLoad(o);
    instance = o->AddComponent<AutoPlayer>();
    engine::Log::Info("Autoplay: on");
    return instance.Get();
}

AutoPlayer* AutoPlayer::GetInstance() { return instance.Get(); }

void AutoPlayer::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

engine::Vector3 AutoPlayer::PullPoint(engine::Vector3 gun, engine::Vector3 target, bool anywhereMode, float pull) {
    engine::Vector3 u{target.x - gun.x, target.y - gun.y, 0};
    const float length = std::sqrt(u.x * u.x + u.y * u.y);
    if (length < 1e-3f) return gun;
    u = {u.x / length, u.y / length, 0};
    // The arrow leaves against the gun's axis; the gun turns to the pull in mode 0 and away from
    // the finger in mode 1, so the pull goes away from the target in the first and towards it in
    // the second.
    const float sign = anywhereMode ? 1.0f : -1.0f;
    return {gun.x + sign * u.x * pull, gun.y + sign * u.y * pull, 0};
}

engine::Vector3 AutoPlayer::Lead(engine::Vector3 from, engine::Vector3 position, engine::Vector3 velocity, float speed) {
    if (speed <= 0) return position;
    engine::Vector3 aim = position;
    for (int i = 0; i < 4; ++i) {
        const float dx = aim.x - from.x;
        const float dy = aim.y - from.y;
        const float t = std::sqrt(dx * dx + dy * dy) / speed;
        aim = {position.x + velocity.x * t, position.y + velocity.y * t, position.z};
    }
    return aim;
}

void AutoPlayer::Update() {
    RunGesture();
    if (!gesture.empty()) return;
    const float now = engine::Time::RealtimeSinceStartup();
    if (now < nextThink) return;
    nextThink = now + thinkInterval;
    if (HandlePanels()) return;
    if (HandleMenus()) return;
    PlayTheDay();
}

void AutoPlayer::RunGesture() {
    if (gesture.empty()) return;
    if (waitFrames > 0) {
        --waitFrames;
        return;
    }
    const Step step = gesture.front();
    gesture.pop_front();
    const engine::Vector2 screen = engine::InputScript::WorldToScreen(step.at);
    switch (step.phase) {
        case Step::Phase::DOWN: engine::Input::QueueFingerDown(kFinger, screen); break;
        case Step::Phase::MOVE: engine::Input::QueueFingerMove(kFinger, screen); break;
        case Step::Phase::UP: engine::Input::QueueFingerUp(kFinger, screen); break;
    }
    if (!gesture.empty()) waitFrames = gesture.front().frames;
}

void AutoPlayer::Tap(engine::Vector3 at) {
    gesture.push_back({0, Step::Phase::DOWN, at});
    gesture.push_back({2, Step::Phase::UP, at});
    waitFrames = 0;
    ++taps;
}

bool AutoPlayer::TapObject(const std::string& name) {
    engine::GameObject* o = FindActive(name);
    if (!TakesClicks(o)) return false;
    Tap(o->GetTransform().Position());
    lastAction = "tap " + name;
    return true;
}

bool AutoPlayer::HandlePanels() {
    PanelManager* panels = PanelManager::GetInstance();
    if (!panels) return false;
    const GameManager* gm = GameManager::GetInstance();
    if (gm && gm->State == GameState::TRANSITION) return true;
    if (panels->IsConfirmPanelActive()) {
        // Practice offers and questions: go on playing the day.
        TapObject("ConfirmNo");
        return true;
    }
    if (!panels->HasActivePanels()) return false;
    const PanelManager::StackItem* top = panels->GetTopmostWindow();
    if (top) TapObject(ExitButtonOf(top->panelId));
    return true;
}

bool AutoPlayer::HandleMenus() {
    const std::string& scene = engine::SceneManager::ActiveSceneName();
    if (scene == "_cartoon") return TapObject("ButtonSkipIntro") || true;
    if (scene == "_winner") return TapObject("ButtonMenuWinner") || true;
    if (scene != "_menu") return false;
    const GameManager* gm = GameManager::GetInstance();
    if (gm && gm->State != GameState::MENU) return true;
    for (const char* name : {"ButtonPlay", "MenuButtonContinue", "MenuButtonNew", "MenuButtonNewStart"})
        if (TapObject(name)) return true;
    return true;
}

engine::GameObject* AutoPlayer::ChooseTarget(engine::Vector3& velocity) {
    const float now = engine::Time::ScaledTime();
    const float dt = now - lastSeenTime;
    std::map<std::uint64_t, engine::Vector3> seen;
    engine::GameObject* best = nullptr;
    float bestY = -1e9f;
    const float top = engine::Camera::Main() ? engine::Camera::Main()->VisibleHeight() : 1536.0f;
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("balloon")) {
        if (!o->ActiveInHierarchy()) continue;
        const engine::Vector3 p = o->GetTransform().Position();
        seen[Key(o)] = p;
        // In view and still reachable before it leaves: an arrow takes about half a second to
        // the top, in which a balloon climbs a good 150 units.
        if (p.y < 60 || p.y > top - kEscapeMargin || p.x < 40 || p.x > 2008) continue;
        if (p.y > bestY) {
            bestY = p.y;
            best = o;
        }
    }
    velocity = {};
    if (best) {
        if (const auto* body = best->GetComponentInParent<engine::Rigidbody>()) {
            velocity = body->Velocity();
        } else if (auto it = lastSeen.find(Key(best)); it != lastSeen.end() && dt > 1e-4f) {
            const engine::Vector3 p = best->GetTransform().Position();
            velocity = {(p.x - it->second.x) / dt, (p.y - it->second.y) / dt, 0};
        }
    }
    lastSeen = std::move(seen);
    lastSeenTime = now;
    return best;
}

int AutoPlayer::KindFor(const std::array<int, 5>& ammo, int current, int targetHP, int neighbours) {
    const auto has = [&](int k) { return ammo[static_cast<std::size_t>(k)] > 0; };
    // The right arrow for the target: heavy or metal for a tough balloon, a fan or fire for a
    // crowd, plain arrows for the rest; what runs short gives way to what is there.
    constexpr int kNormal = static_cast<int>(ArrowTypes::normal);
    constexpr int kMulti = static_cast<int>(ArrowTypes::multi);
    constexpr int kFire = static_cast<int>(ArrowTypes::fire);
    constexpr int kMetal = static_cast<int>(ArrowTypes::metal);
    constexpr int kHeavy = static_cast<int>(ArrowTypes::heavy);
    std::vector<int> wishes;
    if (targetHP >= 3) wishes = {kHeavy, kMetal};
    else if (targetHP >= 2) wishes = {kMetal, kHeavy};
    if (neighbours >= 2) wishes.insert(wishes.end(), {kMulti, kFire});
    wishes.push_back(kNormal);
    for (int k : wishes)
        if (has(k)) return k;
    if (has(current)) return current;
    for (int k = 0; k < kArrowKinds; ++k)
        if (has(k)) return k;
    return current;
}

bool AutoPlayer::PlayTheDay() {
    const GameManager* gm = GameManager::GetInstance();
    if (!gm || gm->State != GameState::PLAYING) return false;
    const auto& playState = GameManager::Hooks::Current().playState;
    if (!playState || !ShootingState(playState())) return false;
    engine::GameObject* handle = FindActive("GunHandle");
    if (!handle) return false;
    // Arrows in flight tell their real launch speed: the fastest seen (a spent or slowed one
    // says nothing of the next shot).
    for (engine::GameObject* a : engine::GameObject::FindGameObjectsWithTag("arrow"))
        if (const auto* body = a->GetComponent<engine::Rigidbody>()) {
            const engine::Vector3 v = body->Velocity();
            const float s = std::sqrt(v.x * v.x + v.y * v.y);
            if (s > observedSpeed) observedSpeed = s;
        }
    if (observedSpeed > 200) arrowSpeed = observedSpeed;
    // A person waits for the arrow to be loaded, and does not pull an empty gun.
    if (const GunHandler* gun = handle->GetComponent<GunHandler>(); gun && (!gun->readyToFire || gun->isMouseDown))
        return false;
    if (gm->GetAllAmmoAmount() <= 0) return false;

    engine::Vector3 velocity;
    engine::GameObject* target = ChooseTarget(velocity);
    const float now = engine::Time::RealtimeSinceStartup();
    if (!target || now < nextShot) return false;
    const int targetHP = [&] {
        const Balloon* b = target->GetComponent<Balloon>();
        return b ? b->HP : 1;
    }();
    int neighbours = 0;
    const engine::Vector3 at = target->GetTransform().Position();
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("balloon")) {
        if (o == target || !o->ActiveInHierarchy()) continue;
        const engine::Vector3 p = o->GetTransform().Position();
        if ((p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y) < kCrowdRadius * kCrowdRadius) ++neighbours;
    }
    std::array<int, kArrowKinds> ammo{};
    for (int k = 0; k < kArrowKinds; ++k) ammo[static_cast<std::size_t>(k)] = gm->ammunition[static_cast<std::size_t>(k)];
    const int kind = KindFor(ammo, gm->currentArrowType, targetHP, neighbours);
    if (kind != gm->currentArrowType) {
        static const std::array<const char*, kArrowKinds> kRadios{"RadioNormal", "RadioMulti", "RadioFire",
                                                                 "RadioMetal", "RadioHeavy"};
        if (engine::GameObject* radio = FindActive(kRadios[static_cast<std::size_t>(kind)])) {
            Tap(radio->GetTransform().Position());
            lastAction = std::string("kind ") + kRadios[static_cast<std::size_t>(kind)];
            return true;
        }
    }

    const engine::Vector3 gun = handle->GetTransform().Position();
    const engine::Vector3 aim = Lead(gun, target->GetTransform().Position(), velocity, arrowSpeed);
    const bool anywhere = gm->GetControl();
    const engine::Vector3 start = anywhere ? engine::Vector3{gun.x - 200, gun.y + 200, 0} : gun;
    const engine::Vector3 end = anywhere ? aim : PullPoint(gun, aim, false, pullLength);
    const engine::Vector3 middle{(start.x + end.x) / 2, (start.y + end.y) / 2, 0};
    gesture.push_back({0, Step::Phase::DOWN, start});
    gesture.push_back({2, Step::Phase::MOVE, middle});
    gesture.push_back({2, Step::Phase::MOVE, end});
    gesture.push_back({2, Step::Phase::UP, end});
    waitFrames = 0;
    nextShot = now + shotInterval;
    ++shots;
    lastAction = "shot";
    return true;
}

void AutoPlayer::ReportFields(engine::Fields& f) const {
    f("shots", shots)("taps", taps)("lastAction", lastAction)("arrowSpeed", arrowSpeed)("thinkInterval", thinkInterval)(
        "shotInterval", shotInterval);
}

}  // namespace hamfall
