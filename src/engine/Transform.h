#pragma once

#include "engine/Vector3.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

/// Position, Euler angles (degrees) and scale of a game object relative to its parent, and the
/// world values derived from the chain of parents. Rotations compose as Z, then X, then Y.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}

    GameObject& GetGameObject() const { return *owner; }

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vector3& p) { localPosition = p; }
    Vector3 LocalEulerAngles() const { return localEuler; }
    void SetLocalEulerAngles(const Vector3& e) { localEuler = e; }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(const Vector3& s) { localScale = s; }

    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    /// World Euler angles; with no turned parent these are the local angles as set.
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& e);
    /// The product of the scales up the chain (exact while no parent is turned).
    Vector3 LossyScale() const;

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;

    Transform* Parent() const { return parent; }
    /// Moves this object under `newParent` (nullptr: to the root). With `worldPositionStays`
    /// the world position, angles and scale are kept; otherwise the local values are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* Root();
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const { return children.at(index); }
    const std::vector<Transform*>& Children() const { return children; }
    /// A direct child by name, or nullptr; a path "a/b" descends.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& other) const;
    int SiblingIndex() const;

    /// A rotation as a 3×3 matrix, column vectors (x axis, y axis, z axis).
    struct Rotation {
        float m[3][3];
        Vector3 Apply(const Vector3& v) const;
        Vector3 ApplyInverse(const Vector3& v) const;
        Rotation operator*(const Rotation& o) const;
        Rotation Transposed() const;
        bool IsIdentity() const;
        static Rotation FromEuler(const Vector3& degrees);
        Vector3 ToEuler() const;
    };
    Rotation WorldRotation() const;

private:
    friend class GameObject;
    friend class World;
    // The values first: they are what frame calls touch.
    Vector3 localPosition{0, 0, 0};
    Vector3 localEuler{0, 0, 0};
    Vector3 localScale{1, 1, 1};
    GameObject* owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
};

}  // namespace engine
