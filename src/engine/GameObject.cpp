/*
 * Creates game objects inside the World, attaches components to them and carries activity changes
 * down the transform tree. SetActive changes an object's own flag, then RefreshActiveInHierarchy
 * combines it with the parent's state and tells the World about each component. The searches walk
 * the World's objects in order and pass over inactive ones and those awaiting destruction.
 */
#include "engine/GameObject.h"

#include "engine/World.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return World::Get().AddObject(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
}

void GameObject::Attach(std::unique_ptr<Component> c, FrameCalls calls) {
    Component* raw = c.get();
    raw->owner = this;
    raw->transform = &transform;
    // A component added to an object awaiting destruction shares its fate: it is owned here but
    // not registered for frame calls.
    if (pendingDestroy) raw->pendingDestroy = true;
    components.push_back(std::move(c));
    if (pendingDestroy) return;
    World::Get().Register(raw, calls.update, calls.fixedUpdate, calls.lateUpdate);
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    Transform* parent = transform.parent;
    RefreshActiveInHierarchy(parent ? parent->owner->activeInHierarchy : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf;
    // Children depend only on this value and their own flags, so an unchanged result ends the
    // walk. Switching on a child of an inactive parent stops here, for instance, and it wakes when
    // the parent does.
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    World& w = World::Get();
    // Index loops: the calls may add components or children.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (now) {
            w.Wake(c);
        } else {
            w.Disable(c);
            w.StopRoutines(c);
        }
    }
    for (std::size_t i = 0; i < transform.children.size(); ++i) {
        transform.children[i]->owner->RefreshActiveInHierarchy(activeInHierarchy);
    }
}

GameObject* GameObject::Find(std::string_view name) {
    for (const auto& o : World::Get().Objects())
        if (!o->pendingDestroy && o->activeInHierarchy && o->name == name) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (const auto& o : World::Get().Objects())
        if (!o->pendingDestroy && o->activeInHierarchy && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (const auto& o : World::Get().Objects())
        if (!o->pendingDestroy && o->activeInHierarchy && o->tag == tag) out.push_back(o.get());
    return out;
}

}  // namespace engine
