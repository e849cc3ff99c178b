/*
 * Maps paths to templates and builds object copies from them. Register stores a builder, Load
 * looks it up, and both Instantiate overloads go through BuildCopy, which runs the builder, then
 * names, parents and places the root inside one build scope.
 */
#include "engine/Resources.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <map>
#include <memory>

namespace engine {

namespace {
std::map<std::string, std::unique_ptr<Template>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> r;
    return r;
}
}  // namespace

Template::Template(std::string p, Builder b) : path(std::move(p)), builder(std::move(b)) {
    std::size_t slash = path.rfind('/');
    // In "Panels/PausePanel" the slash is at 6, so the name starts at 7: "PausePanel".
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

void Resources::Register(const std::string& path, Template::Builder builder) {
    // Registering a path again destroys its earlier Template, so pointers that Load gave out for
    // it dangle.
    Registry()[path] = std::make_unique<Template>(path, std::move(builder));
}

const Template* Resources::Load(const std::string& path) {
    auto it = Registry().find(path);
    return it == Registry().end() ? nullptr : it->second.get();
}

void Resources::Clear() { Registry().clear(); }

namespace {

// Builds a copy inside a build scope; `place` runs before the scope closes, so Awake sees the
// copy where it belongs.
template <class Place>
GameObject* BuildCopy(const Template* original, Transform* parent, Place place) {
    if (!original) {
        Log::Error("The object you want to instantiate is null.");
        return nullptr;
    }
    World::BuildScope scope;
    // An empty std::function would throw when called, so it counts as having built nothing.
    GameObject* root = original->GetBuilder() ? original->GetBuilder()() : nullptr;
    if (!root) {
        Log::Error("Template " + original->Path() + " built nothing");
        return nullptr;
    }
    root->SetName(original->Name() + "(Clone)");
    if (parent) root->GetTransform().SetParent(parent, false);
    // Placing comes after parenting because the position and angles are world values, which a
    // later change of parent could shift.
    place(root->GetTransform());
    return root;
}

}  // namespace

GameObject* Instantiate(const Template* original, Transform* parent) {
    return BuildCopy(original, parent, [](Transform&) {});
}

GameObject* Instantiate(const Template* original, const Vector3& position, const Vector3& eulerAngles,
                        Transform* parent) {
    return BuildCopy(original, parent, [&](Transform& t) {
        t.SetPosition(position);
        t.SetEulerAngles(eulerAngles);
    });
}

}  // namespace engine
