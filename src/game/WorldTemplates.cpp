/*
 * Registers ten world factories, each of which builds a scenery tree from a shared JSON layout.
 * The first factory to run loads the layout and the others reuse it. `BuildWorld` creates the
 * root, lets `BuildObject` recurse through the objects while it gathers the sprites to tint, then
 * hands those sprites, the sun and the colours to a `BackgroundBase` on the root. Absent keys take
 * defaults, and an unreadable layout or an absent world is logged and gives a bare root object
 * instead of null.
 */
#include "game/WorldTemplates.h"

#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "game/BackgroundBase.h"
#include "game/Clouds.h"
#include "game/CloudsRot.h"
#include "game/Loop.h"
#include "game/Pulse.h"
#include "game/Rotate.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>

namespace hamfall {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using nlohmann::json;

// The fallback replaces the whole vector when the key is absent, is not an array or has fewer than
// two elements. A two-element array takes only z from it: [100, 200] with fallback {300, 900, 950}
// gives {100, 200, 950}. The elements themselves must be numbers.
Vector3 ReadVector(const json& j, const char* key, Vector3 fallback) {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() < 2) return fallback;
    const json& a = j[key];
    return {a[0].get<float>(), a[1].get<float>(), a.size() > 2 ? a[2].get<float>() : fallback.z};
}

// Needs at least three elements. With exactly three the alpha is 1, not the fallback's alpha,
// unlike the z in `ReadVector`.
Color ReadColor(const json& j, const char* key, Color fallback) {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() < 3) return fallback;
    const json& a = j[key];
    return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a.size() > 3 ? a[3].get<float>() : 1.0f};
}

// Settings are assigned after `AddComponent` returns, so a component sees its own defaults while
// it is being added. `where` is used only to locate an unknown type in the log.
void AddComponent(GameObject* o, const json& c, const std::string& where) {
    const std::string type = c.value("type", "");
    if (type == "Clouds") {
        o->AddComponent<Clouds>()->speed = c.value("speed", 120.0f);
    } else if (type == "CloudsRot") {
        auto* r = o->AddComponent<CloudsRot>();
        r->speed = c.value("speed", 120.0f);
        r->startRotation = c.value("startRotation", 0.0f);
        r->endRotation = c.value("endRotation", 0.0f);
        r->yRatio = c.value("yRatio", 1.0f);
    } else if (type == "Rotate") {
        o->AddComponent<Rotate>()->rSpeed = c.value("rSpeed", -0.3f);
    } else if (type == "Loop") {
        auto* l = o->AddComponent<Loop>();
        l->realtime = c.value("realtime", false);
        l->localSpace = c.value("localSpace", true);
        l->cycleTime = c.value("cycleTime", 1.0f);
        // Both ends default to the object's local position, which `BuildObject` has set by now. A
        // layout that gives only `endPosition` therefore loops from where the object was placed.
        l->startPosition = ReadVector(c, "startPosition", o->GetTransform().LocalPosition());
        l->endPosition = ReadVector(c, "endPosition", o->GetTransform().LocalPosition());
    } else if (type == "Pulse") {
        auto* p = o->AddComponent<Pulse>();
        p->realtime = c.value("realtime", false);
        p->cycleTime = c.value("cycleTime", 1.0f);
        p->startScale = ReadVector(c, "startScale", {1, 1, 1});
        p->endScale = ReadVector(c, "endScale", {1, 1, 1});
    } else {
        engine::Log::Error("Unknown scenery component '" + type + "' in " + where + "; left out");
    }
}

// Builds one object of the layout under `parent`, collecting the sprites that take the tint.
void BuildObject(const json& j, GameObject* parent, std::vector<engine::Sprite*>& tinted, const std::string& world) {
    GameObject* o = GameObject::Create(j.value("name", "Scenery"));
    // Parented first; the position, scale and rotation that follow are all relative to this
    // parent.
    o->GetTransform().SetParent(&parent->GetTransform(), false);
    o->GetTransform().SetLocalPosition(ReadVector(j, "position", {0, 0, 0}));
    const Vector3 scale = ReadVector(j, "scale", {1, 1, 1});
    // Depth scale is forced to 1 whatever the layout says: [2, 3, 5] becomes {2, 3, 1}.
    o->GetTransform().SetLocalScale({scale.x, scale.y, 1});
    o->GetTransform().SetLocalEulerAngles({0, 0, j.value("rotation", 0.0f)});
    if (j.contains("sprite")) {
        auto* s = o->AddComponent<engine::Sprite>();
        s->SetSprite(j.value("collection", ""), j.value("sprite", ""));
        s->SetColor(ReadColor(j, "color", Color::White()));
        // One list serves the whole world: the recursion passes the same reference down, so nested
        // sprites are tinted along with top-level ones.
        if (j.value("tinted", false)) tinted.push_back(s);
    }
    if (j.contains("components") && j["components"].is_array()) {
        for (const json& c : j["components"]) AddComponent(o, c, world + "/" + o->Name());
    }
    if (j.contains("children") && j["children"].is_array()) {
        // Children hang under `o`, so their layout positions are offsets from it. `world` is
        // passed on unchanged, so a log line names the world and the object itself, not the chain
        // of parents.
        for (const json& child : j["children"]) BuildObject(child, o, tinted, world);
    }
}

GameObject* BuildWorld(const json& w) {
    const std::string name = "world" + std::to_string(w.value("id", 0));
    GameObject* root = GameObject::Create(name);
    std::vector<engine::Sprite*> tinted;
    if (w.contains("objects") && w["objects"].is_array()) {
        for (const json& o : w["objects"]) BuildObject(o, root, tinted, name);
    }
    // Without a "sun" entry this is an empty object, and each sun value below falls back to its
    // default, so a world has a sun in either case.
    const json sun = w.value("sun", json::object());
    GameObject* sunObject = GameObject::Create("Sun");
    sunObject->GetTransform().SetParent(&root->GetTransform(), false);
    auto* sunSprite = sunObject->AddComponent<engine::Sprite>();
    sunSprite->SetSprite(sun.value("collection", "scenery"), sun.value("sprite", "sun"));

    auto* background = root->AddComponent<BackgroundBase>();
    // The sun's position is not set in this function; `BackgroundBase` receives the object and the
    // two ends of its path. The sun's sprite is not in `tinted` either.
    background->theSun = sunObject;
    background->sunStartPos = ReadVector(sun, "start", {300, 900, 950});
    background->sunDestPost = ReadVector(sun, "dest", {1750, 450, 950});
    background->startColor = ReadColor(w, "startColor", Color::White());
    background->destinationColor = ReadColor(w, "destinationColor", Color::White());
    for (engine::Sprite* s : tinted) background->spritesToBeTinted.emplace_back(s);
    return root;
}

// The result is never null and its "worlds" is an array, so the factories can index it without
// checks. A failed load returns an empty list, which is kept like a good one: the file is not
// tried again and this error is logged once.
std::shared_ptr<const json> LoadLayout() {
    const std::string path = engine::GamePaths::Content("worlds.json");
    std::ifstream in(path);
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // check catches.
    json doc = in ? json::parse(in, nullptr, false) : json();
    if (!in || doc.is_discarded() || !doc.contains("worlds") || !doc["worlds"].is_array()) {
        engine::Log::Error("Cannot read the world layout " + path + "; the worlds are empty");
        return std::make_shared<json>(json::object({{"worlds", json::array()}}));
    }
    return std::make_shared<json>(std::move(doc));
}

}  // namespace

// Registration builds its keys here too, so both sides agree on the path: 3 gives
// "Backgrounds/world3". The number is not checked against the registered range.
std::string WorldTemplatePath(int number) { return "Backgrounds/world" + std::to_string(number); }

void RegisterWorldTemplates() {
    // Read once, when the first world is built: a run that never shows a world never reads it.
    auto layout = std::make_shared<std::shared_ptr<const json>>();
    for (int n = 1; n <= 10; ++n) {
        // Each factory copies the outer pointer, so all ten share one inner pointer. Once one of
        // them fills it, the rest find the layout loaded, and the factories keep it alive between
        // them.
        engine::Resources::Register(WorldTemplatePath(n), [layout, n]() -> GameObject* {
            if (!*layout) *layout = LoadLayout();
            for (const json& w : (**layout)["worlds"]) {
                // The first entry with the id wins and later duplicates are ignored. An entry
                // without an id counts as 0, which matches none of the numbers 1 to 10.
                if (w.value("id", 0) == n) return BuildWorld(w);
            }
            engine::Log::Error("The world layout has no world " + std::to_string(n));
            return GameObject::Create("world" + std::to_string(n));
        });
    }
}

}  // namespace hamfall
