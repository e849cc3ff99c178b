/*
 * Reads the clips of a sprite collection from its clips.json and keeps them for the rest of the
 * run or until UnloadAll. Of returns the kept library or builds it, passing each entry to
 * ReadClip, which resolves sprite names to ids through the collection. Bad input is logged and
 * replaced by a fallback, or costs that one clip, so the other clips still load.
 */
#include "engine/AnimationClip.h"

#include "engine/GamePaths.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/SpriteCollection.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace engine {

namespace {

// Each library sits behind its own pointer, so references handed out by Of stay good while others
// are added, until UnloadAll.
std::map<std::string, std::unique_ptr<AnimationLibrary>, std::less<>>& Libraries() {
    static std::map<std::string, std::unique_ptr<AnimationLibrary>, std::less<>> libraries;
    return libraries;
}

// More frames a second than any screen shows; a typo such as 1e9 would have every update step
// through the clip millions of times.
constexpr double kMaxFps = 1000;

// The text under `key` of a clip or frame, `fallback` when it is missing; a member of another
// type is logged (naming the clip file) and the fallback kept.
std::string TextOf(const nlohmann::json& obj, const char* key, const char* fallback, const std::string& path,
                   const std::string& where) {
    if (!obj.contains(key)) return fallback;
    if (obj[key].is_string()) return obj[key].get<std::string>();
    Log::Error("The clips file " + path + ": " + where + " \"" + key + "\" is not a text; \"" + fallback +
               "\" is used");
    return fallback;
}

std::optional<AnimationClip> ReadClip(const nlohmann::json& c, SpriteCollection& collection, const std::string& path) {
    AnimationClip clip;
    if (!c.is_object()) {
        Log::Error("A clip in " + path + " has no name or no frames; skipped");
        return std::nullopt;
    }
    clip.name = TextOf(c, "name", "", path, "a clip's");
    const std::string where = "the clip '" + clip.name + "'";
    if (c.contains("fps")) {
        const nlohmann::json& fps = c["fps"];
        // The type is tested first because reading a text as a number would throw. A refused
        // value, such as 0 or 1001, leaves clip.fps at its preset.
        if (fps.is_number() && fps.get<double>() > 0 && fps.get<double>() <= kMaxFps) {
            clip.fps = fps.get<float>();
        } else {
            Log::Error("The clips file " + path + ": " + where + " \"fps\" is not a number above 0 and at most " +
                       "1000; 12 is used");
        }
    }
    // Any text other than "once" loops, without a log entry.
    clip.wrapMode = TextOf(c, "wrap", "loop", path, where) == "once" ? AnimationClip::WrapMode::Once
                                                                     : AnimationClip::WrapMode::Loop;
    if (clip.name.empty() || !c.contains("frames") || !c["frames"].is_array()) {
        Log::Error("A clip in " + path + " has no name or no frames; skipped");
        return std::nullopt;
    }
    // A frame is either a bare sprite name or an object, and only an object can carry an event. An
    // empty list passes here, but AnimatedSprite::Play refuses a clip without frames.
    for (const nlohmann::json& f : c["frames"]) {
        AnimationFrame frame;
        const std::string sprite = f.is_string()   ? f.get<std::string>()
                                   : f.is_object() ? TextOf(f, "sprite", "", path, where + " frame's")
                                                   : "";
        frame.spriteId = collection.GetSpriteIdByName(sprite);
        // The frame is kept with its negative id, so the frames after it hold their index and
        // timing.
        if (frame.spriteId < 0) Log::Error("The clip '" + clip.name + "' names an unknown sprite '" + sprite + "'");
        if (f.is_object() && f.contains("event")) {
            // The key alone makes the frame fire: an event that is not a text still triggers, with
            // the fallback text.
            frame.triggerEvent = true;
            frame.eventText = TextOf(f, "event", "", path, where + " frame's");
        }
        clip.frames.push_back(std::move(frame));
    }
    return clip;
}

}  // namespace

const AnimationLibrary& AnimationLibrary::Of(SpriteCollection& collection) {
    auto& all = Libraries();
    // A library left empty by a missing or broken file is kept too, so the error is logged once
    // and the file is not read again before UnloadAll.
    if (auto it = all.find(collection.Name()); it != all.end()) return *it->second;
    auto library = std::make_unique<AnimationLibrary>();
    const std::string path = GamePaths::Asset(collection.Name() + "/clips.json");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Copying through rdbuf does not change the state of the file stream, so testing it here tells
    // whether the file opened.
    const nlohmann::json doc = in ? ParseJsonText(text.str(), path) : nlohmann::json();
    if (!in) {
        Log::Error("The sprite collection '" + collection.Name() + "' has no clips file " + path);
    } else if (doc.is_discarded() || !doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
        Log::Error("The clips file " + path + " is not a list of clips");
    } else {
        for (const nlohmann::json& c : doc["clips"]) {
            if (auto clip = ReadClip(c, collection, path)) library->clips.push_back(std::move(*clip));
        }
    }
    return *all.emplace(collection.Name(), std::move(library)).first->second;
}

// Clip pointers from Find, such as the one an AnimatedSprite holds, dangle after this and must not
// be used.
void AnimationLibrary::UnloadAll() { Libraries().clear(); }

const AnimationClip* AnimationLibrary::Find(std::string_view name) const {
    // Of two clips with the same name, the one listed first in the file is found.
    for (const AnimationClip& c : clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

}  // namespace engine
