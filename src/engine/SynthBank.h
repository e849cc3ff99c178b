#pragma once

#include "engine/AudioClip.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A file of sound recipes: {"presets": {name: layer}, "instruments": {name: instrument},
/// "sounds": [{"id", "group", ...recipe}]}. A layer may start from a preset ("use": name) and
/// override its fields; a sequence's track may name a shared instrument. Every recipe is
/// resolved to plain JSON before it is parsed and hashed, so editing a preset re-renders the
/// sounds that use it.
class SynthBank {
public:
    struct Entry {
        std::string id;
        std::string group;
        nlohmann::json recipe;  // resolved
        std::shared_ptr<const AudioClip> clip;
    };

    /// Loads `path`. A missing or unreadable file: an error line and no entries. A recipe that
    /// does not parse: an error line naming its id, and that entry is left out.
    static std::vector<Entry> Load(const std::string& path);
    /// The same from a parsed document; `source` names it in error lines.
    static std::vector<Entry> FromJson(const nlohmann::json& document, const std::string& source);
};

}  // namespace engine
