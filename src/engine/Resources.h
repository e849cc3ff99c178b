#pragma once

#include "engine/Vector3.h"

#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;

/// A template: a builder registered under a resource path ("Panels/PausePanel",
/// "Backgrounds/world3") that makes a fresh object hierarchy and returns its root.
class Template {
public:
    using Builder = std::function<GameObject*()>;
    Template(std::string path, Builder builder);

    const std::string& Path() const { return path; }
    /// The last part of the path: what copies are named after.
    const std::string& Name() const { return name; }

    const Builder& GetBuilder() const { return builder; }

private:
    std::string path;
    std::string name;
    Builder builder;
};

/// The registry of templates.
class Resources {
public:
    static void Register(const std::string& path, Template::Builder builder);
    /// The template at `path`, or nullptr when there is none.
    static const Template* Load(const std::string& path);
    static void Clear();
};

/// Builds a fresh copy of `original` named after it followed by "(Clone)", under `parent` when
/// given, and runs its Awakes before returning. A null template logs an error and gives nullptr.
GameObject* Instantiate(const Template* original, Transform* parent = nullptr);
/// As above, then places the copy's root at a world position and world Euler angles.
GameObject* Instantiate(const Template* original, const Vector3& position, const Vector3& eulerAngles,
                        Transform* parent = nullptr);

}  // namespace engine
