#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// An id that names one live object: a slot and the generation it was given. Once the object
/// is gone the slot's generation moves on, so a stale id resolves to nothing.
struct ObjectId {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

/// Base of everything a handle can point at: game objects and components. Registers itself
/// on construction and leaves the registry on destruction, which is what empties handles.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id; }
    /// The object behind `id`, or nullptr once it has been destroyed.
    static Object* Resolve(ObjectId id);
    /// Number of live objects; for leak checks in tests.
    static std::size_t LiveCount();

    /// The class name without namespaces ("Timer", "GameManager"): the key of the state dump.
    std::string ClassName() const;

private:
    ObjectId id;
};

}  // namespace engine
