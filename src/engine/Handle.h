#pragma once

#include "engine/Object.h"

#include <type_traits>

namespace engine {

/// A weak reference to a game object or component. It reads as empty once its target has been
/// destroyed (at the end of the frame in which Destroy was called), so code keeps handles across
/// frames and re-resolves them, never raw pointers.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) id = AsObject(target)->Id();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    /// The target, or nullptr when there is none or it is gone.
    T* Get() const {
        Object* o = Object::Resolve(id);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            return dynamic_cast<T*>(o);
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return id == o.id; }
    void Reset() { id = {}; }
    ObjectId Id() const { return id; }

private:
    static const Object* AsObject(const T* t) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return t;
        } else {
            return dynamic_cast<const Object*>(t);
        }
    }
    ObjectId id;
};

}  // namespace engine
