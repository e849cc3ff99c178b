/*
 * Turns the effect list in particles.json into pooled templates and plays copies of them by id.
 * ReadEffects checks the content and returns definitions, RegisterEffects hands them to the
 * resources and the pool, and Create puts the resulting list on a scene object and prewarms the
 * pool. Awake then builds the index from id to list position that PlayParticleEffect searches, so
 * the list must be filled before Awake runs. Prewarm counts travel from RegisterEffects to Create
 * through a static map keyed by template path.
 */
#include "game/ParticleFX.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/ParticlePool.h"
#include "engine/ParticleSettings.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "util/ContentFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>

namespace hamfall {

engine::Handle<ParticleFX> ParticleFX::Instance;

namespace {

// Copies of one effect kept ready: far more than a screen shows, and each one holds its systems.
constexpr double kMaxCopies = 1000;

// How many copies of each effect's template to make ready when the effects are created.
std::map<std::string, int>& PrewarmCounts() {
    static std::map<std::string, int> counts;
    // The comma expression registers the clearing callback once, on the first call, because a
    // static local is initialised a single time. The callback needs no capture since `counts` is
    // static too.
    static const bool forgettable = (OnForgetContent([] { counts.clear(); }), true);
    (void)forgettable;
    return counts;
}

using nlohmann::json;

// One child of an effect: `offset` becomes its local position under the root and `settings` goes
// to its particle system unchanged.
struct SystemDefinition {
    std::string name;
    engine::Vector3 offset;
    engine::ParticleSettings settings;
};

// A checked effect entry. The defaults stand when "capacity" or "prewarm" is left out, so an
// effect without "prewarm" gets no copies made ahead.
struct EffectDefinition {
    std::string id;
    int capacity = engine::ParticlePool::kDefaultCapacity;
    int prewarm = 0;
    std::vector<SystemDefinition> systems;
};

// Copies wait in the pool with the effect's systems as children of one root named after the id.
engine::GameObject* BuildEffect(const EffectDefinition& effect) {
    engine::GameObject* root = engine::GameObject::Create(effect.id);
    root->SetTag("particle");
    for (const SystemDefinition& def : effect.systems) {
        engine::GameObject* child = engine::GameObject::Create(def.name);
        child->SetTag("particle");
        // The parent is set before the offset, so the offset counts from the effect's root.
        child->GetTransform().SetParent(&root->GetTransform(), false);
        child->GetTransform().SetLocalPosition(def.offset);
        child->AddComponent<engine::ParticleSystem>()->settings = def.settings;
    }
    return root;
}

// Fills `out` from one entry of "systems", or logs and returns false, after which `out` may be
// half filled and must be dropped. "name" and "offset" are handled here and erased from a copy of
// the entry; what remains goes to ParticleSettings::FromJson.
bool ReadSystem(const json& j, const std::string& collection, const std::string& where, SystemDefinition& out) {
    if (!j.is_object()) {
        engine::Log::Error(where + ": a particle system must be an object");
        return false;
    }
    json settings = j;
    out.name = "Particles";
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            engine::Log::Error(where + ": a particle system's \"name\" must be a text");
            return false;
        }
        out.name = j["name"].get<std::string>();
    }
    settings.erase("name");
    if (j.contains("offset")) {
        const json& o = j["offset"];
        // Each a number a float holds: one past it would place the particles at infinity.
        const auto coordinate = [](const json& v) {
            return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
        };
        // The array and size tests come first because indexing a const json array past its end is
        // undefined. A value such as 1e39 fits a double but exceeds the largest float, about
        // 3.4e38, and is refused.
        if (!o.is_array() || o.size() != 3 || !coordinate(o[0]) || !coordinate(o[1]) || !coordinate(o[2])) {
            engine::Log::Error(where + ": \"offset\" must be [x, y, z]");
            return false;
        }
        out.offset = {o[0].get<float>(), o[1].get<float>(), o[2].get<float>()};
        settings.erase("offset");
    }
    // Set before FromJson, which works on this same settings object.
    out.settings.collection = collection;
    std::string error;
    std::vector<std::string> warnings;
    if (!engine::ParticleSettings::FromJson(settings, out.settings, error, &warnings)) {
        engine::Log::Error(where + " " + out.name + ": " + error);
        return false;
    }
    for (const std::string& w : warnings) engine::Log::Warning(where + " " + out.name + ": " + w);
    return true;
}

// Reads the definitions in file order. An unreadable file or a wrong outer shape gives an empty
// list; a bad entry is logged and skipped while the others go on. A wrong "collection" or
// "prewarm" is milder: it is logged and the default is used.
std::vector<EffectDefinition> ReadEffects(const std::string& path) {
    const std::optional<std::string> text = ReadContentFile(path, kMaxContentBytes);
    if (!text) {
        engine::Log::Error("Cannot read the particle effects from " + path);
        return {};
    }
    const json doc = engine::ParseJsonText(*text, path);
    // Each `contains` must precede its lookup: `doc` is const, and [] on a const json object
    // requires the key to exist.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("effects") || !doc["effects"].is_array()) {
        engine::Log::Error("The particle effects in " + path + " are not an object with a list \"effects\"");
        return {};
    }
    std::string collection;
    if (doc.contains("collection")) {
        if (doc["collection"].is_string())
            collection = doc["collection"].get<std::string>();
        else
            engine::Log::Error("The particle effects in " + path + ": \"collection\" is not a text; none is used");
    }
    std::vector<EffectDefinition> effects;
    for (const json& e : doc["effects"]) {
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || !e.contains("systems") ||
            !e["systems"].is_array()) {
            engine::Log::Error("A particle effect in " + path + " lacks its \"id\" or its list \"systems\"");
            continue;
        }
        EffectDefinition effect;
        effect.id = e["id"].get<std::string>();
        const std::string where = "Particle effect " + effect.id + " in " + path;
        if (e.contains("capacity")) {
            // Compared as a double before the conversion to int, so a huge number cannot wrap into
            // range: 4294967297 is seen as far over 1000, where a 32-bit int could turn it into 1.
            // A value written 5.0 counts as a float in the JSON library and is refused.
            if (!e["capacity"].is_number_integer() || e["capacity"].get<double>() < 1) {
                engine::Log::Error(where + ": \"capacity\" must be a whole number of 1 or more");
                continue;
            }
            if (e["capacity"].get<double>() > kMaxCopies) {
                engine::Log::Error(where + ": \"capacity\" must be at most 1000");
                continue;
            }
            effect.capacity = e["capacity"].get<int>();
        }
        if (e.contains("prewarm")) {
            if (e["prewarm"].is_number_integer() && e["prewarm"].get<double>() >= 0 &&
                e["prewarm"].get<double>() <= kMaxCopies)
                effect.prewarm = e["prewarm"].get<int>();
            else
                engine::Log::Error(where + ": \"prewarm\" must be a whole number from 0 to 1000; none are made");
        }
        // Unknown members draw a warning but do not reject the effect, so a misspelt "prewarm"
        // leaves the count at 0.
        for (const auto& [key, value] : e.items()) {
            if (key != "id" && key != "capacity" && key != "prewarm" && key != "systems")
                engine::Log::Warning(where + ": unknown member \"" + key + "\"");
        }
        // One bad system drops the whole effect, so no effect is registered with parts missing.
        bool ok = true;
        for (const json& s : e["systems"]) {
            SystemDefinition system;
            if (!ReadSystem(s, collection, where, system)) {
                ok = false;
                break;
            }
            effect.systems.push_back(std::move(system));
        }
        if (ok) effects.push_back(std::move(effect));
    }
    return effects;
}

}  // namespace

// Returns the list in file order with templates looked up. Capacity and prewarm count are written
// even when the template was registered before, so a second call updates those two but not the
// template's systems.
std::vector<ParticleEffect> ParticleFX::RegisterEffects() {
    std::vector<ParticleEffect> out;
    for (EffectDefinition& effect : ReadEffects(engine::GamePaths::Content("particles.json"))) {
        // Built before the move below, which leaves `effect.id` unspecified.
        const std::string path = TemplatePath(effect.id);
        // Shared with the factory lambda, which may run long after this loop has ended and so has
        // to keep the definition alive.
        auto shared = std::make_shared<EffectDefinition>(std::move(effect));
        // A template already registered stays: effects made from it may be live, and a new
        // registration would pull it from under them.
        if (!engine::Resources::Load(path))
            engine::Resources::Register(path, [shared] { return BuildEffect(*shared); });
        engine::ParticlePool::SetCapacity(path, shared->capacity);
        PrewarmCounts()[path] = shared->prewarm;
        out.push_back({shared->id, engine::Resources::Load(path)});
    }
    return out;
}

ParticleFX* ParticleFX::Create() {
    ParticleFX* fx = nullptr;
    {
        // Awake indexes the effects, so it waits until they are in.
        engine::World::BuildScope scope;
        engine::GameObject* object = engine::GameObject::Create("ParticleFX");
        fx = object->AddComponent<ParticleFX>();
        fx->particleEffects = RegisterEffects();
    }
    // Outside the build scope: the pool's copies must be whole before it turns them off.
    for (const ParticleEffect& effect : fx->particleEffects) {
        // `find` rather than [] so that looking up adds no entry. A count of 0 makes no copies.
        const auto count = PrewarmCounts().find(TemplatePath(effect.id));
        if (count != PrewarmCounts().end() && count->second > 0)
            engine::ParticlePool::Prewarm(count->first, count->second);
    }
    return fx;
}

// Rebuilds the index from the list as it stands now; later changes to `particleEffects` are not
// followed. `emplace` leaves an existing key alone, so the ids A, B, A give A→0 and B→1, and the
// third entry is only warned about.
void ParticleFX::Awake() {
    Instance = this;
    myParticleEffects.clear();
    for (int i = 0; i < static_cast<int>(particleEffects.size()); ++i) {
        const std::string& id = particleEffects[static_cast<std::size_t>(i)].id;
        if (!myParticleEffects.emplace(id, i).second) {
            engine::Log::Warning("The particle effect " + id + " is listed twice; the first one plays");
        }
    }
}

void ParticleFX::OnDestroy() {
    // Clears the handle only while it still points here, so the end of an older object does not
    // unset a newer instance.
    if (Instance.Get() == this) Instance.Reset();
}

engine::GameObject* ParticleFX::PlayParticleEffect(const std::string& id, engine::Vector3 position, float rot,
                                                   engine::Transform* parent) {
    auto found = myParticleEffects.find(id);
    // An unknown id returns quietly, while a known effect without a template or a copy logs a
    // warning below.
    if (found == myParticleEffects.end()) return nullptr;
    const int index = found->second;
    const ParticleEffect& effect = particleEffects.at(static_cast<std::size_t>(index));
    // The pool is addressed by the template's path, the key under which RegisterEffects set its
    // capacity.
    engine::GameObject* object = effect.pfx ? engine::ParticlePool::Take(effect.pfx->Path()) : nullptr;
    if (!object) {
        engine::Log::Warning("Can´t instantiate the particle system ´" + std::to_string(index) + "´.");
        return nullptr;
    }
    engine::Transform& t = object->GetTransform();
    // Position and angle are set before the parent, so they are given in world space and not
    // relative to `parent`.
    t.SetPosition(position);
    object->SetTag("particle");
    // Only x is replaced; y and z keep the angles the copy came with.
    engine::Vector3 euler = t.EulerAngles();
    euler.x = rot;
    t.SetEulerAngles(euler);
    if (parent) t.SetParent(parent, true);
    // The systems sit on the children BuildEffect made, not on the root, so each is found and
    // started here.
    for (engine::ParticleSystem* system : object->GetComponentsInChildren<engine::ParticleSystem>()) system->Play();
    return object;
}

engine::GameObject* ParticleFX::PlayParticleEffect(const std::string& id, float x, float y, float z, float rot,
                                                   engine::Transform* parent) {
    return PlayParticleEffect(id, engine::Vector3(x, y, z), rot, parent);
}

void ParticleFX::ReportFields(engine::Fields& f) const {
    std::vector<std::string> ids;
    for (const ParticleEffect& e : particleEffects) ids.push_back(e.id);
    f("particleEffects", ids)("myParticleEffects", myParticleEffects);
}

}  // namespace hamfall
