#pragma once

#include <string_view>

namespace hamfall {

/// The scene a run starts in when no other is asked for.
inline constexpr std::string_view kStartupScene = "_init";

/// Registers every scene and template of the game with the runtime.
void RegisterScenes();
/// Registers the templates of every panel the panel stack shows (help, summaries, shop,
/// achievements, questions), part of RegisterScenes.
void RegisterPanelCatalogue();

}  // namespace hamfall
