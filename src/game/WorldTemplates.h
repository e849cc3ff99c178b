#pragma once

#include <string>

namespace hamfall {

/// Registers the world templates "Backgrounds/world1" … "Backgrounds/world10", built from the
/// layout in content/worlds.json: sprites, their depths and tints, the sun and its path, the
/// scenery components and the "ExtraFX" decorations.
void RegisterWorldTemplates();

/// The resource path of world `number` (1 to 10).
std::string WorldTemplatePath(int number);

}  // namespace hamfall
