#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>

namespace engine {

class Fields;
class GameObject;
class Transform;
class Collider;

/// Base of every behaviour on a game object. The world calls the lifecycle methods below; a
/// class overrides only those it needs (the world skips, per class, the frame calls that a class
/// does not override). Overrides must be public.
///
/// Order of a frame: input → fixed steps (each: every FixedUpdate, the physics step, then the
/// contact and joint-break calls) → Update → routines → LateUpdate → drawing → end-of-frame
/// destruction → scene load.
class Component : public Object {
public:
    ~Component() override;

    /// Once, when the component first exists on an active object (inside Instantiate and scene
    /// builds: after the whole template or scene is built).
    virtual void Awake() {}
    /// Each time the component becomes active and enabled.
    virtual void OnEnable() {}
    /// Once, before the component's first frame call.
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    /// After a fixed step in which a trigger on this object (or on a body's collider below it)
    /// began to touch `other`, or `other`, a trigger, began to touch one of this object's.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// After a fixed step in which a joint on this object broke under `breakForce`.
    virtual void OnJointBreak(float /*breakForce*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// Each time the component stops being active and enabled, and before OnDestroy.
    virtual void OnDisable() {}
    /// Once, when the component is destroyed at the end of a frame (only if it was awoken).
    virtual void OnDestroy() {}

    /// The component's fields for the state dump, one `f("name", value)` line per field.
    virtual void ReportFields(Fields& /*f*/) const {}
    /// Central singletons are listed under their class name in the state dump.
    virtual bool IsCentralSingleton() const { return false; }

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const { return *transform; }
    /// The object's name.
    const std::string& Name() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return pendingDestroy; }

    /// Runs `routine` at once up to its first wait, then once per frame in the routine pass
    /// until it ends, is stopped, or this component's object is deactivated or destroyed.
    /// On an inactive object nothing starts: an error line and an empty handle.
    RoutineHandle StartCoroutine(Routine routine);
    /// Ends a routine of this component where it stands; an unknown or finished one is ignored.
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class World;

    GameObject* owner = nullptr;
    Transform* transform = nullptr;  // the owner's, kept here for the hot per-frame path
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool onEnableCalled = false;  // OnEnable ran without a matching OnDisable
    bool pendingDestroy = false;
    bool destroyCalled = false;
    int routineCount = 0;
};

}  // namespace engine
