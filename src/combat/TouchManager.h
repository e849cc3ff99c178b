#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Ray.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Collider;
}

namespace hamfall {

/// The one owner of multi-touch input. A new finger goes to the nearest registered control
/// under it, or, landing on none, becomes the global finger used for free dragging; tracked
/// fingers are copied every frame and their owner is told when they lift. Lives across scene
/// loads; reached through GetInstance().
class TouchManager : public engine::Component {
public:
    using TouchCallback = std::function<void(const engine::Touch&)>;

    /// One finger handed out: its latest state while down and its owner's release handler.
    class TouchTracker {
    public:
        engine::Touch theTouch;
        TouchCallback callbackFn;

        /// Stores the release handler.
        void SetCallback(TouchCallback callback) { callbackFn = std::move(callback); }
        /// Calls the release handler, if any, with the stored touch.
        void StartCallback() const {
            if (callbackFn) callbackFn(theTouch);
        }
    };

    /// A control's collider and the handler that receives the touches beginning on it.
    class ButtonCollider {
    public:
        ButtonCollider(engine::Collider* collider, TouchCallback callback);

        engine::Handle<engine::Collider> theCollider;
        TouchCallback callbackFn;
    };

    /// Colliders at or beyond this depth are never chosen.
    static constexpr float kNearestStart = 10000;

    /// The scene object "TouchManager" with the tracker, kept across scene loads. Returns the
    /// live instance when there is one.
    static TouchManager* Create();
    /// The instance, or nullptr before it is made.
    static TouchManager* GetInstance() { return Instance.Get(); }

    /// The ray from the main camera through a screen point (along +z).
    static engine::Ray HitRay(engine::Vector2 screen);
    /// Whether the hit ray through `screen` meets `collider`. False without a camera.
    static bool HitsCollider(engine::Vector2 screen, const engine::Collider* collider);

    /// Registers a control's collider under `name`; false (and nothing changes) when the name
    /// is taken. The collider leaves the simulation: it is there for fingers only.
    bool RegisterCollider(const std::string& name, engine::Collider* collider, TouchCallback callback);
    /// Removes the registration under `name`, if any.
    void UnregisterCollider(const std::string& name);
    /// Sets the release handler of a tracked finger; an untracked finger is ignored.
    void SetCallbackForTracker(int fingerId, TouchCallback callback);
    /// The stored state of a tracked finger, else an all-zero touch.
    engine::Touch GetTouchForFingerId(int fingerId) const;
    /// The finger that landed on no control, or -1.
    int GetGlobalFingerId() const { return globalFingerId; }
    /// Forgets a finger without calling its release handler.
    void StopTracking(int fingerId);
    /// Whether a finger is tracked.
    bool IsTracked(int fingerId) const { return touchLookup.count(fingerId) != 0; }
    /// Whether a control is registered under `name`.
    bool IsRegistered(const std::string& name) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;
    bool IsCentralSingleton() const override { return true; }

    std::map<int, TouchTracker> touchLookup;
    /// In registration order: the first of equally near controls wins.
    std::vector<std::pair<std::string, ButtonCollider>> colliderLookup;
    int globalFingerId = -1;
    static engine::Handle<TouchManager> Instance;

private:
    void NewTouch(const engine::Touch& touch);
};

}  // namespace hamfall
