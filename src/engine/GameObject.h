#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

/// A scene object: name, tag, active flag, transform and components. The world owns every
/// game object; code holds `Handle<GameObject>` across frames.
class GameObject final : public Object {
public:
    /// Makes a new active root object in the current scene.
    static GameObject* Create(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Activating wakes components that never ran Awake and enables the rest (OnEnable);
    /// deactivating disables them (OnDisable) and stops their routines. Children follow.
    void SetActive(bool value);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    bool IsDestroyed() const { return pendingDestroy; }
    bool SurvivesSceneLoads() const { return dontDestroyOnLoad; }

    /// Adds a component built from `args`. On an active object its Awake and OnEnable run
    /// before this returns, except while a template or scene is being built (then they run
    /// when the build is done, so the builder's field values are seen).
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    /// First match on this object or its descendants, depth first; inactive ones only on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// First match on this object or its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    /// The first active object with this name, in creation order.
    static GameObject* Find(std::string_view name);
    /// The first active object with this tag, in creation order.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject*);
    explicit GameObject(std::string name);

    struct FrameCalls {
        bool update, fixedUpdate, lateUpdate;
    };
    void Attach(std::unique_ptr<Component> c, FrameCalls calls);
    void RefreshActiveInHierarchy(bool parentActive);

    // The flags and the transform come first: the per-frame checks and most frame calls read
    // just them, so they share a cache line.
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool pendingDestroy = false;
    bool dontDestroyOnLoad = false;
    Transform transform{*this};
    std::string name;
    std::string tag = "Untagged";
    std::vector<std::unique_ptr<Component>> components;
    std::uint64_t creationOrder = 0;
};

/// Destroys the object with all its children and components at the end of the frame. Its
/// routines stop now; handles to it read as empty after the frame.
void Destroy(GameObject* object);
/// Removes one component at the end of the frame.
void Destroy(Component* component);
/// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    // A frame call is made only for classes that override it.
    FrameCalls calls{
        !std::is_same_v<decltype(&T::Update), void (Component::*)()>,
        !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>,
        !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>,
    };
    Attach(std::move(c), calls);
    return raw;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform.Children())
        if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy) return out;
    out = GetComponents<T>();
    for (Transform* child : transform.Children()) {
        auto more = child->GetGameObject().GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->Parent())
        if (T* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
