/*
 * Turns a JSON list of sounds into entries with an id, a group, a self-contained recipe and a
 * clip. Load parses the file and hands it to FromJson, which has Resolve copy the shared presets
 * and instruments into each recipe. That must be finished before Synth::MakeClip, because the
 * clip's cache key is a hash of the recipe's text. An error inside one sound is logged and skips
 * only that sound.
 */
#include "engine/SynthBank.h"

#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Synth.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

using nlohmann::json;

// Starts from the named preset and lays the layer's own keys over it, replacing whole values:
// preset {"a": 1, "b": 2} under {"use": "p", "b": 5} gives {"a": 1, "b": 5}. A layer without "use"
// comes back as it is.
json ResolveLayer(const json& layer, const json& presets, int depth = 0) {
    if (!layer.is_object() || !layer.contains("use")) return layer;
    // Depth starts at 0, so nine nested uses pass and a tenth throws, whether or not the chain is
    // really a circle.
    if (depth > 8) throw std::runtime_error("presets use each other in a circle");
    if (!layer["use"].is_string()) throw std::runtime_error("\"use\" must name a preset");
    const std::string name = layer["use"].get<std::string>();
    auto preset = presets.find(name);
    if (preset == presets.end()) throw std::runtime_error("unknown preset \"" + name + "\"");
    // The preset's own "use" is resolved first, so the key nearest the sound wins and no "use" is
    // left in the result.
    json merged = ResolveLayer(*preset, presets, depth + 1);
    if (!merged.is_object()) throw std::runtime_error("preset \"" + name + "\" must be an object");
    for (auto it = layer.begin(); it != layer.end(); ++it) {
        if (it.key() != "use") merged[it.key()] = it.value();
    }
    return merged;
}

// Leaves an owner without a "layers" array as it is, which includes an owner that is not an
// object.
void ResolveLayers(json& owner, const json& presets) {
    auto it = owner.find("layers");
    if (it == owner.end() || !it->is_array()) return;
    for (json& layer : *it) layer = ResolveLayer(layer, presets);
}

// Takes the recipe by value, so the expansion never changes the document that the other sounds are
// resolved from.
json Resolve(json recipe, const json& presets, const json& instruments) {
    ResolveLayers(recipe, presets);
    auto seq = recipe.find("sequence");
    if (seq == recipe.end() || !seq->is_object()) return recipe;
    // Indexing adds a null "instruments" when there is none, which then becomes an empty object
    // for the loops below.
    json& local = (*seq)["instruments"];
    if (local.is_null()) local = json::object();
    if (!local.is_object()) throw std::runtime_error("\"instruments\" must be an object");
    // Shared instruments named by a track come into the recipe, so its hash covers them.
    if (auto tracks = seq->find("tracks"); tracks != seq->end() && tracks->is_array()) {
        for (const json& t : *tracks) {
            if (!t.is_object() || !t.contains("instrument") || !t["instrument"].is_string()) continue;
            const std::string name = t["instrument"].get<std::string>();
            // An instrument defined in the recipe itself wins over a shared one of the same name.
            if (!local.contains(name) && instruments.contains(name)) local[name] = instruments[name];
        }
    }
    for (auto it = local.begin(); it != local.end(); ++it) {
        // A string here is a reference to a shared instrument; it is followed one step only.
        if (it->is_string()) {
            const std::string name = it->get<std::string>();
            if (!instruments.contains(name)) throw std::runtime_error("unknown instrument \"" + name + "\"");
            *it = instruments[name];
        }
        // Runs after the copying, so presets used inside shared instruments are expanded too.
        ResolveLayers(*it, presets);
    }
    return recipe;
}

}  // namespace

std::vector<SynthBank::Entry> SynthBank::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("Cannot read the sound list " + path);
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    json document = ParseJsonText(text.str(), path);
    if (document.is_discarded()) {
        Log::Error("The sound list " + path + " is not valid JSON");
        return {};
    }
    return FromJson(document, path);
}

std::vector<SynthBank::Entry> SynthBank::FromJson(const json& document, const std::string& source) {
    std::vector<Entry> entries;
    // Used for absent or mistyped sections; the references below may bind to it, so it must
    // outlive them.
    const json none = json::object();
    auto sounds = document.is_object() ? document.find("sounds") : document.end();
    if (!document.is_object() || sounds == document.end() || !sounds->is_array()) {
        Log::Error("The sound list " + source + " has no \"sounds\" list");
        return entries;
    }
    const json& presets = document.contains("presets") && document["presets"].is_object() ? document["presets"] : none;
    const json& instruments =
        document.contains("instruments") && document["instruments"].is_object() ? document["instruments"] : none;
    std::set<std::string> seen;
    std::size_t index = 0;
    for (const json& sound : *sounds) {
        // Counts from 1 and includes skipped sounds, so the number in the message matches the
        // place in the list.
        ++index;
        std::string id = sound.is_object() && sound.contains("id") && sound["id"].is_string()
                             ? sound["id"].get<std::string>()
                             : std::string();
        if (id.empty()) {
            Log::Error("Sound number " + std::to_string(index) + " in " + source + " has no id; skipped");
            continue;
        }
        // The id is taken before the recipe is tried, so a broken first sound still blocks a later
        // one with the same id.
        if (!seen.insert(id).second) {
            Log::Error("Sound " + id + " in " + source + " is there twice; the second is skipped");
            continue;
        }
        try {
            Entry e;
            e.id = id;
            e.group = sound.contains("group") && sound["group"].is_string() ? sound["group"].get<std::string>() : "";
            e.recipe = Resolve(sound, presets, instruments);
            // These go before the clip is made, so changing an id, group or top-level comment
            // leaves the cache key alone, and sounds with equal recipes share one.
            e.recipe.erase("id");
            e.recipe.erase("group");
            e.recipe.erase("comment");
            e.clip = Synth::MakeClip(id, e.recipe);
            // Comes after everything that can reject the recipe, so no half-built entry reaches
            // the list.
            entries.push_back(std::move(e));
        } catch (const std::exception& ex) {
            Log::Error("Sound " + id + " in " + source + " skipped: " + ex.what());
        }
    }
    return entries;
}

}  // namespace engine
