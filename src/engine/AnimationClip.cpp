#include "engine/AnimationClip.h"

#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/SpriteCollection.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>

namespace engine {

namespace {

std::map<std::string, std::unique_ptr<AnimationLibrary>, std::less<>>& Libraries() {
    static std::map<std::string, std::unique_ptr<AnimationLibrary>, std::less<>> libraries;
    return libraries;
}

}  // namespace

const AnimationLibrary& AnimationLibrary::Of(SpriteCollection& collection) {
    auto& all = Libraries();
    if (auto it = all.find(collection.Name()); it != all.end()) return *it->second;
    auto library = std::make_unique<AnimationLibrary>();
    const std::string path = GamePaths::Asset(collection.Name() + "/clips.json");
    std::ifstream in(path);
    nlohmann::json doc = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (!in) {
        Log::Error("The sprite collection '" + collection.Name() + "' has no clips file " + path);
    } else if (doc.is_discarded() || !doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
        Log::Error("The clips file " + path + " is not a list of clips");
    } else {
        for (const nlohmann::json& c : doc["clips"]) {
            AnimationClip clip;
            clip.name = c.value("name", "");
            clip.fps = c.value("fps", 12.0f);
            clip.wrapMode =
                c.value("wrap", "loop") == "once" ? AnimationClip::WrapMode::Once : AnimationClip::WrapMode::Loop;
            if (clip.name.empty() || !c.contains("frames") || !c["frames"].is_array()) {
                Log::Error("A clip in " + path + " has no name or no frames; skipped");
                continue;
            }
            for (const nlohmann::json& f : c["frames"]) {
                AnimationFrame frame;
                const std::string sprite = f.is_string() ? f.get<std::string>() : f.value("sprite", "");
                frame.spriteId = collection.GetSpriteIdByName(sprite);
                if (frame.spriteId < 0)
                    Log::Error("The clip '" + clip.name + "' names an unknown sprite '" + sprite + "'");
                if (f.is_object() && f.contains("event")) {
                    frame.triggerEvent = true;
                    frame.eventText = f.value("event", "");
                }
                clip.frames.push_back(std::move(frame));
            }
            library->clips.push_back(std::move(clip));
        }
    }
    return *all.emplace(collection.Name(), std::move(library)).first->second;
}

void AnimationLibrary::UnloadAll() { Libraries().clear(); }

const AnimationClip* AnimationLibrary::Find(std::string_view name) const {
    for (const AnimationClip& c : clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

}  // namespace engine
