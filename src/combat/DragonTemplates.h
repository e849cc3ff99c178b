#pragma once

#include "engine/Vector3.h"

#include <string>

namespace engine {
class GameObject;
}

namespace hamfall {

/// The dragon's shot: an arrow of the fireball kind.
inline constexpr const char* kFireballPath = "Dragon/Fireball";
/// The dragon's art and clips.
inline constexpr const char* kDragonCollection = "dragon";

/// The designer values of the dragon's sweep and of the flies (content/dragon.json).
struct DragonContent {
    float fireRate = 0.1f;
    int nuberOfFireballs = 10;
    float rotationStep = 5;
    float flyBaseVerticalSpeed = 100;
    float flyHorizontalSpeedChangeRate = 1.5f;
    float flyMaxHorizontalSpeed = 150;

    /// Reads a file's text; a bad value is logged and its default kept, a text that is not a
    /// JSON object keeps them all.
    static DragonContent Parse(const std::string& text, const std::string& source);
    /// Reads a file; a missing one is logged and the defaults used.
    static DragonContent Load(const std::string& path);
};

/// Registers the fly ("Flies/Fly", the spawner's) and the fireball, and plugs the arrows' fly
/// hits. Safe to call again.
void RegisterDragonTemplates();

/// The dragon "Cheerleader" with its "mouthPos" and fireball start, on a seat placed so that
/// the dragon stands at `at` (world) and bobs a little above it, and the fly-o-meter
/// "FlyOMeter" at `meterAt` with its bar and number. Returns the dragon.
engine::GameObject* CreateDragon(engine::Vector3 at, engine::Vector3 meterAt);

}  // namespace hamfall
