/*
 * Builds a JSON snapshot of the clocks, the scene and the objects of the world, and writes it to a
 * file. Build walks the objects in the world's order and has each component report its own fields
 * into a JSON object. Destroyed objects and components are left out, while inactive ones stay in.
 */
#include "engine/StateDump.h"

#include "engine/Audio.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <fstream>

namespace engine {

// A null target fails both casts and gives an empty name, as does an object of another kind.
std::string HandleTargetName(const Object* target) {
    if (auto* go = dynamic_cast<const GameObject*>(target)) return go->Name();
    if (auto* c = dynamic_cast<const Component*>(target)) return c->Name();
    return {};
}

nlohmann::json StateDump::Build() {
    using nlohmann::json;
    json root;
    root["frame"] = Time::FrameCount();
    root["time"] = Time::ScaledTime();
    root["unscaledTime"] = Time::UnscaledTime();
    root["timeScale"] = Time::TimeScale();
    // The global sound pause: what an ad or a pause leaves standing still.
    root["audioPaused"] = Audio::Paused();
    root["scene"] = SceneManager::ActiveSceneName();
    json singletons = json::object();
    json objects = json::array();
    for (const auto& o : World::Get().Objects()) {
        if (o->IsDestroyed()) continue;
        json obj;
        obj["name"] = o->Name();
        obj["tag"] = o->Tag();
        obj["active"] = o->ActiveInHierarchy();
        obj["activeSelf"] = o->ActiveSelf();
        Vector3 p = o->GetTransform().Position();
        obj["position"] = json::array({p.x, p.y, p.z});
        Transform* parent = o->GetTransform().Parent();
        // JSON null marks an object without a parent, which keeps it apart from one whose parent
        // has an empty name.
        obj["parent"] = parent ? json(parent->GetGameObject().Name()) : json(nullptr);
        json comps = json::object();
        for (const auto& c : o->Components()) {
            if (c->IsDestroyed()) continue;
            json fields = json::object();
            Fields f(fields);
            c->ReportFields(f);
            // Set after ReportFields, so this value wins if a component reports a field of the
            // same name.
            fields["enabled"] = c->Enabled();
            // Three components of class Foo get the keys "Foo", "Foo#2" and "Foo#3", in component
            // order.
            std::string key = c->ClassName();
            // A second component of the same class gets a numbered key.
            for (int n = 2; comps.contains(key); ++n) key = c->ClassName() + "#" + std::to_string(n);
            // Must copy `fields` before the next line moves it away. The first live component of a
            // singleton class is the one listed.
            if (c->IsCentralSingleton() && !singletons.contains(c->ClassName())) singletons[c->ClassName()] = fields;
            comps[key] = std::move(fields);
        }
        obj["components"] = std::move(comps);
        objects.push_back(std::move(obj));
    }
    root["singletons"] = std::move(singletons);
    root["objects"] = std::move(objects);
    return root;
}

bool StateDump::Write(const std::string& path) {
    std::ofstream out(path);
    if (!out) {
        Log::Error("Cannot write the state dump to " + path);
        return false;
    }
    out << Build().dump(2) << '\n';
    return static_cast<bool>(out);
}

}  // namespace engine
