#pragma once

#include <array>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace hamfall {

/// The arrow templates in the order of the gun's `arrows`: the five kinds, then their upgrades.
inline constexpr std::array<const char*, 10> kArrowPaths{
    "Arrows/normal",        "Arrows/multi",          "Arrows/fire",          "Arrows/metal",
    "Arrows/heavy",         "Arrows/normalUpgraded", "Arrows/multiUpgraded", "Arrows/fireUpgraded",
    "Arrows/metalUpgraded", "Arrows/heavyUpgraded"};
/// The floating score of a hit, the gun on its stand and the laser pickup's aiming line.
inline constexpr const char* kScoreLabelPath = "Arrows/FloatingScore";
inline constexpr const char* kGunPath = "Gun/GunMount";
inline constexpr const char* kLaserGuidePath = "Gun/LaserGuide";
/// The designer values of the arrows and the gun.
inline constexpr const char* kArrowsContentFile = "arrows.json";

/// Registers the ten arrow templates, the score label, the laser guide and the gun, with the
/// values of content/arrows.json (read again on every call, so a new day sees edited values;
/// its faults are logged and the defaults kept). Each template is registered once.
void RegisterGunTemplates();

/// Makes the gun: a stand "GunMount" at world (1024, 120) with the turning "Gun" and its
/// sliding "GunHandle" carrying the GunHandler, under `parent` when given (the world position
/// is kept). Registers the templates first when they are missing.
engine::GameObject* CreateGun(engine::Transform* parent);

}  // namespace hamfall
