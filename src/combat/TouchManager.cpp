/*
 * Routes fingers from first contact to release. Controls are registered by name with a collider
 * and a press handler. Unless a full-screen ad is up, Update passes newly begun touches to
 * NewTouch, which gives the finger to the nearest control or makes it the global finger; Update
 * then refreshes or closes the finger's record in touchLookup. The finger is recorded before the
 * press handler runs, so that handler can already call SetCallbackForTracker to be told of the
 * release.
 */
#include "combat/TouchManager.h"

#include "ads/MobileAdsSdk.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/RaycastHit.h"
#include "engine/Time.h"

#include <algorithm>
#include <sstream>

namespace hamfall {

engine::Handle<TouchManager> TouchManager::Instance;

namespace {

// The camera's ray starts on its near plane, far in front of the scene; it reaches as deep as
// the camera sees, so every control on screen can be hit.
float HitDistance(const engine::Camera& camera) { return camera.farClipPlane - camera.nearClipPlane; }

// Stream output drops trailing zeros: 12.5 reads "12.5" where std::to_string would give
// "12.500000".
std::string TimeText(float seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}

}  // namespace

TouchManager::ButtonCollider::ButtonCollider(engine::Collider* collider, TouchCallback callback)
    : theCollider(collider), callbackFn(std::move(callback)) {}

TouchManager* TouchManager::Create() {
    if (TouchManager* live = GetInstance()) return live;
    return engine::GameObject::Create("TouchManager")->AddComponent<TouchManager>();
}

engine::Ray TouchManager::HitRay(engine::Vector2 screen) {
    const engine::Camera* camera = engine::Camera::Main();
    return camera ? camera->ScreenPointToRay(screen) : engine::Ray{};
}

bool TouchManager::HitsCollider(engine::Vector2 screen, const engine::Collider* collider) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera || !collider) return false;
    engine::RaycastHit hit;
    return collider->Raycast(camera->ScreenPointToRay(screen), HitDistance(*camera), hit);
}

void TouchManager::Awake() {
    // A duplicate leaves before it touches Instance, and OnDestroy clears Instance only for its
    // own object, so the first one stays reachable.
    if (TouchManager* live = GetInstance(); live && live != this) {
        engine::Log::Warning("A second TouchManager was made; the first one stays");
        engine::Destroy(this);
        return;
    }
    engine::DontDestroyOnLoad(&GetGameObject());
    Instance = this;
}

void TouchManager::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

bool TouchManager::RegisterCollider(const std::string& name, engine::Collider* collider, TouchCallback callback) {
    if (IsRegistered(name)) return false;
    // A touch area is for fingers only: kept in the simulation, it would stop what passes at its
    // depth, and its mere shape would change how the bodies rising past it move.
    if (collider) collider->SetSimulated(false);
    // A null collider still takes the name, but NewTouch passes over such an entry, so its handler
    // is not called.
    colliderLookup.emplace_back(name, ButtonCollider(collider, std::move(callback)));
    return true;
}

void TouchManager::UnregisterCollider(const std::string& name) {
    // Only the entry goes: a finger already handed to this control stays tracked with its release
    // handler, and the collider stays out of the simulation.
    std::erase_if(colliderLookup, [&](const auto& entry) { return entry.first == name; });
}

bool TouchManager::IsRegistered(const std::string& name) const {
    return std::any_of(colliderLookup.begin(), colliderLookup.end(),
                       [&](const auto& entry) { return entry.first == name; });
}

void TouchManager::SetCallbackForTracker(int fingerId, TouchCallback callback) {
    if (auto it = touchLookup.find(fingerId); it != touchLookup.end()) it->second.SetCallback(std::move(callback));
}

engine::Touch TouchManager::GetTouchForFingerId(int fingerId) const {
    if (auto it = touchLookup.find(fingerId); it != touchLookup.end()) return it->second.theTouch;
    return engine::Touch{};
}

void TouchManager::StopTracking(int fingerId) { touchLookup.erase(fingerId); }

void TouchManager::NewTouch(const engine::Touch& touch) {
    const engine::Camera* camera = engine::Camera::Main();
    const ButtonCollider* best = nullptr;
    float nearest = kNearestStart;
    bool hit = false;
    if (camera) {
        const engine::Ray ray = camera->ScreenPointToRay(touch.position);
        const float reach = HitDistance(*camera);
        for (const auto& [name, entry] : colliderLookup) {
            const engine::Collider* collider = entry.theCollider.Get();
            engine::RaycastHit rayHit;
            // A finger already tracked matches no control here and is refused by the branch below
            // too, so its record and release handler survive.
            if (!collider || !collider->Raycast(ray, reach, rayHit) || IsTracked(touch.fingerId)) continue;
            // Set before the depth test: on a control at depth 10000 or beyond, the finger is
            // tracked without any press handler being called, and it does not become the global
            // finger.
            hit = true;
            const float z = collider->GetTransform().Position().z;
            // If a control at 5.3 is met first, nearest becomes 5, so a later one at 5.1 does not
            // replace it.
            if (z < nearest) {
                best = &entry;
                // Compared rounded, so controls less than a unit apart keep registration order.
                nearest = static_cast<float>(engine::Mathf::RoundToInt(z));
            }
        }
    }
    if (hit) {
        touchLookup[touch.fingerId] = TouchTracker{touch, nullptr};
        // Copied: the handler may register or unregister controls.
        if (best && best->callbackFn) {
            TouchCallback press = best->callbackFn;
            press(touch);
        }
    } else if (globalFingerId == -1 && !IsTracked(touch.fingerId)) {
        // There is one global finger at a time: while it is held, a second finger landing on no
        // control is not tracked. Without a main camera nothing can be hit, so new fingers come
        // here.
        touchLookup[touch.fingerId] = TouchTracker{touch, nullptr};
        globalFingerId = touch.fingerId;
    }
}

void TouchManager::Update() {
    const int count = engine::Input::TouchCount();
    // A house ad over the screen takes every new touch; touches already held play out.
    const bool adCovers = Orvane::AdManagement::MobileAdsSdk::IsShowingFullScreenAd();
    for (int i = 0; i < count; ++i) {
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began && !adCovers)
            NewTouch(engine::Input::GetTouch(i));
        const engine::Touch touch = engine::Input::GetTouch(i);
        auto it = touchLookup.find(touch.fingerId);
        // A finger that NewTouch did not take, or that began under an ad, is ignored until it
        // lifts, since only the Began phase leads to NewTouch.
        if (it == touchLookup.end()) continue;
        // Neither way of ending refreshes the stored touch, so the release handler receives the
        // finger's last state while down, not the Ended or Canceled phase.
        if (touch.phase == engine::TouchPhase::Ended) {
            engine::Log::Info("[TOUCH MANAGER] Touch Ended, FingerID: " + std::to_string(touch.fingerId) +
                              ", Time: " + TimeText(engine::Time::ScaledTime()));
        } else if (touch.phase == engine::TouchPhase::Canceled) {
            engine::Log::Info("[TOUCH MANAGER] Touch CANCELLED, FingerID: " + std::to_string(touch.fingerId));
        } else {
            it->second.theTouch = touch;
            continue;
        }
        // Freed before the release handler runs, so the handler already reads -1 from
        // GetGlobalFingerId.
        if (touch.fingerId == globalFingerId) globalFingerId = -1;
        // Taken out first: the release handler may track or stop fingers itself.
        const TouchTracker tracker = std::move(it->second);
        touchLookup.erase(it);
        tracker.StartCallback();
    }
}

void TouchManager::ReportFields(engine::Fields& f) const {
    std::vector<int> fingers;
    for (const auto& [id, tracker] : touchLookup) fingers.push_back(id);
    std::vector<std::string> names;
    for (const auto& [name, entry] : colliderLookup) names.push_back(name);
    f("touchLookup", fingers)("colliderLookup", names)("globalFingerId", globalFingerId);
}

}  // namespace hamfall
