/*
 * Turns the JSON world layout into trees of game objects on demand. RegisterWorldTemplates
 * registers ten factories that share one parsed layout; the first to run loads it, and each run
 * looks up its own number and hands the entry to BuildWorld. BuildObject recurses through the
 * children and gathers the sprites marked as tinted in one list, which goes to the background
 * component once the scenery is complete. Values pass through small readers that supply a default,
 * so one bad value does not cost the whole world.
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
#include "util/ContentFile.h"
#include "util/ContentReader.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>

namespace hamfall {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using nlohmann::json;

// Designer values far outside these are typos; they are logged and the default kept.
constexpr float kMaxCoordinate = 1e6f;

// The layout's reader: a value of the wrong type is logged with its place and the default kept.
ContentReader Reader() { return ContentReader("World layout", engine::GamePaths::Content("worlds.json")); }

// Takes two or three numbers. With two, z comes from the fallback: a sun "start" of [100, 800]
// becomes (100, 800, 950).
Vector3 ReadVector(const json& j, const char* key, const std::string& where, Vector3 fallback) {
    const std::vector<float> a = Reader().Floats(j, key, where, 2, 3, -kMaxCoordinate, kMaxCoordinate);
    if (a.empty()) return fallback;
    return {a[0], a[1], a.size() > 2 ? a[2] : fallback.z};
}

// A colour of three numbers gets alpha 1, whatever alpha the fallback has.
Color ReadColor(const json& j, const char* key, const std::string& where, Color fallback) {
    const std::vector<float> a = Reader().Floats(j, key, where, 3, 4, -kMaxCoordinate, kMaxCoordinate);
    if (a.empty()) return fallback;
    return {a[0], a[1], a[2], a.size() > 3 ? a[3] : 1.0f};
}

// `fallback` is a copy that doubles as the output: the reader overwrites it with a usable value
// and otherwise leaves the default in it. ReadBool and ReadText work the same way.
float ReadFloat(const json& j, const char* key, const std::string& where, float fallback) {
    Reader().Float(j, key, where, -kMaxCoordinate, kMaxCoordinate, fallback);
    return fallback;
}

bool ReadBool(const json& j, const char* key, const std::string& where, bool fallback) {
    Reader().Bool(j, key, where, fallback);
    return fallback;
}

std::string ReadText(const json& j, const char* key, const std::string& where, std::string fallback) {
    Reader().Text(j, key, where, fallback);
    return fallback;
}

// Expects the object's transform to be set already, because Loop takes defaults from it. A missing
// "type" reads as empty text and ends in the branch for unknown components.
void AddComponent(GameObject* o, const json& c, const std::string& where) {
    if (!c.is_object()) {
        Reader().Fault(where + ".components", "holds a value that is not an object");
        return;
    }
    const std::string type = ReadText(c, "type", where, "");
    const std::string at = where + "." + type;
    if (type == "Clouds") {
        o->AddComponent<Clouds>()->speed = ReadFloat(c, "speed", at, 120.0f);
    } else if (type == "CloudsRot") {
        auto* r = o->AddComponent<CloudsRot>();
        r->speed = ReadFloat(c, "speed", at, 120.0f);
        r->startRotation = ReadFloat(c, "startRotation", at, 0.0f);
        r->endRotation = ReadFloat(c, "endRotation", at, 0.0f);
        r->yRatio = ReadFloat(c, "yRatio", at, 1.0f);
    } else if (type == "Rotate") {
        o->AddComponent<Rotate>()->rSpeed = ReadFloat(c, "rSpeed", at, -0.3f);
    } else if (type == "Loop") {
        auto* l = o->AddComponent<Loop>();
        l->realtime = ReadBool(c, "realtime", at, false);
        l->localSpace = ReadBool(c, "localSpace", at, true);
        l->cycleTime = ReadFloat(c, "cycleTime", at, 1.0f);
        // An end that is left out becomes the object's own local position, so a Loop with only an
        // "endPosition" starts from where the layout placed the object.
        l->startPosition = ReadVector(c, "startPosition", at, o->GetTransform().LocalPosition());
        l->endPosition = ReadVector(c, "endPosition", at, o->GetTransform().LocalPosition());
    } else if (type == "Pulse") {
        auto* p = o->AddComponent<Pulse>();
        p->realtime = ReadBool(c, "realtime", at, false);
        p->cycleTime = ReadFloat(c, "cycleTime", at, 1.0f);
        // These defaults do not come from the object: on one scaled to 2, a Pulse without
        // "startScale" still starts from 1.
        p->startScale = ReadVector(c, "startScale", at, {1, 1, 1});
        p->endScale = ReadVector(c, "endScale", at, {1, 1, 1});
    } else {
        engine::Log::Error("Unknown scenery component '" + type + "' in " + where + "; left out");
    }
}

// Builds one object of the layout under `parent`, collecting the sprites that take the tint.
void BuildObject(const json& j, GameObject* parent, std::vector<engine::Sprite*>& tinted, const std::string& world) {
    if (!j.is_object()) {
        Reader().Fault(world, "holds an object that is not a JSON object; left out");
        return;
    }
    GameObject* o = GameObject::Create(ReadText(j, "name", world, "Scenery"));
    // The recursion passes on the world's name and not the parent's path, so a nested object named
    // Star in world 3 is reported as world3/Star.
    const std::string where = world + "/" + o->Name();
    o->GetTransform().SetParent(&parent->GetTransform(), false);
    o->GetTransform().SetLocalPosition(ReadVector(j, "position", where, {0, 0, 0}));
    const Vector3 scale = ReadVector(j, "scale", where, {1, 1, 1});
    // A third scale number is read but not used; z stays 1, so scaling an object leaves the depth
    // offsets of its children alone.
    o->GetTransform().SetLocalScale({scale.x, scale.y, 1});
    o->GetTransform().SetLocalEulerAngles({0, 0, ReadFloat(j, "rotation", where, 0.0f)});
    // An object without "sprite" is still built, as a plain node that can carry components and
    // group children.
    if (j.contains("sprite")) {
        auto* s = o->AddComponent<engine::Sprite>();
        s->SetSprite(ReadText(j, "collection", where, ""), ReadText(j, "sprite", where, ""));
        s->SetColor(ReadColor(j, "color", where, Color::White()));
        if (ReadBool(j, "tinted", where, false)) tinted.push_back(s);
    }
    if (j.contains("components") && j["components"].is_array()) {
        for (const json& c : j["components"]) AddComponent(o, c, where);
    }
    if (j.contains("children") && j["children"].is_array()) {
        // The same `tinted` list goes down the tree, so it ends up holding marked sprites from
        // every depth.
        for (const json& child : j["children"]) BuildObject(child, o, tinted, world);
    }
}

// A world's number, or 0 when it has none that is a whole number.
int WorldId(const json& w) {
    // 0 matches no template, as those run from 1 to 10, so an entry without a usable id is passed
    // over.
    int id = 0;
    if (w.is_object()) Reader().Int(w, "id", "worlds", 0, 1000, id);
    return id;
}

// `w` must be a JSON object. The caller ensures this by matching WorldId first, which gives 0 for
// anything else.
GameObject* BuildWorld(const json& w, int id) {
    const std::string name = "world" + std::to_string(id);
    GameObject* root = GameObject::Create(name);
    std::vector<engine::Sprite*> tinted;
    if (w.contains("objects") && w["objects"].is_array()) {
        for (const json& o : w["objects"]) BuildObject(o, root, tinted, name);
    }
    const json* sunValue = Reader().Object(w, "sun");
    // With no "sun" entry an empty object stands in, so every read below takes its default and the
    // world still gets a sun.
    const json sun = sunValue ? *sunValue : json::object();
    const std::string sunWhere = name + ".sun";
    // A night world's "sun" is its moon: the same path over the day, under its own name.
    GameObject* sunObject = GameObject::Create(ReadText(sun, "name", sunWhere, "Sun"));
    sunObject->GetTransform().SetParent(&root->GetTransform(), false);
    const Vector3 sunScale = ReadVector(sun, "scale", sunWhere, {1, 1, 1});
    sunObject->GetTransform().SetLocalScale({sunScale.x, sunScale.y, 1});
    auto* sunSprite = sunObject->AddComponent<engine::Sprite>();
    sunSprite->SetSprite(ReadText(sun, "collection", sunWhere, "scenery"), ReadText(sun, "sprite", sunWhere, "sun"));

    auto* background = root->AddComponent<BackgroundBase>();
    background->theSun = sunObject;
    // The sun object is not placed here; both ends of its path are only handed to the background
    // component.
    background->sunStartPos = ReadVector(sun, "start", sunWhere, {300, 900, 950});
    background->sunDestPost = ReadVector(sun, "dest", sunWhere, {1750, 450, 950});
    background->startColor = ReadColor(w, "startColor", name, Color::White());
    background->destinationColor = ReadColor(w, "destinationColor", name, Color::White());
    for (engine::Sprite* s : tinted) background->spritesToBeTinted.emplace_back(s);
    return root;
}

// The result always has a "worlds" array, if need be an empty one. The factories rely on that,
// since they index the const document without checking, and a const lookup of a missing key is
// undefined in this JSON library.
std::shared_ptr<const json> LoadLayout() {
    const std::string path = engine::GamePaths::Content("worlds.json");
    json doc = ReadContentJson(path);
    if (doc.is_discarded() || !doc.contains("worlds") || !doc["worlds"].is_array()) {
        engine::Log::Error("Cannot read the world layout " + path + "; the worlds are empty");
        return std::make_shared<json>(json::object({{"worlds", json::array()}}));
    }
    return std::make_shared<json>(std::move(doc));
}

}  // namespace

std::string WorldTemplatePath(int number) { return "Backgrounds/world" + std::to_string(number); }

void RegisterWorldTemplates() {
    // Read once, when the first world is built: a run that never shows a world never reads it.
    auto layout = std::make_shared<std::shared_ptr<const json>>();
    for (int n = 1; n <= 10; ++n) {
        engine::Resources::Register(WorldTemplatePath(n), [layout, n]() -> GameObject* {
            if (!*layout) *layout = LoadLayout();
            for (const json& w : (**layout)["worlds"]) {
                // The first entry with the number wins; a later duplicate is never built.
                if (WorldId(w) == n) return BuildWorld(w, n);
            }
            engine::Log::Error("The world layout has no world " + std::to_string(n));
            // The caller still gets an object, but a bare one without sun or background component.
            return GameObject::Create("world" + std::to_string(n));
        });
    }
}

}  // namespace hamfall
