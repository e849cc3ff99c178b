#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}  // namespace engine

namespace hamfall {

/// The designer values of one boss ship.
struct BossTuning {
    /// Hit points of each of the ship's big balloons.
    int balloonHP = 4;
    /// Climb setting of its balloons (they rise at speed × day factor − 80).
    float balloonSpeed = 150;
    /// Body mass of each balloon; the ship's total is shared among those that remain.
    float balloonMass = 40;
    float shipMass = 60;
    float shipDrag = 0.2f;
    /// Shielded balloons by number (1 = BigBalloon1): "wood" or "metal".
    std::map<int, std::string> shields;
};

/// The boss ships' values, from content/bosses.json.
struct BossSettings {
    /// The ships by kind name ("TwoBalloons" … "BigBossMaster", "Boss").
    std::map<std::string, BossTuning, std::less<>> ships;
    /// Every hull's angular drag and the share of its sideways speed it loses per second.
    float hullAngularDrag = 20;
    float hullDampening = 0.5f;

    /// The values of a document; members that are missing or unusable are logged and keep
    /// their defaults.
    static BossSettings Parse(std::string_view text, const std::string& source);
    /// The values of a file; a missing or unreadable one is logged and gives the defaults.
    static BossSettings Load(const std::string& path);
    /// The settings the templates build with (read from the game's content on first use).
    static const BossSettings& Current();
    /// Replaces the settings in use (tests, content reloads).
    static void SetCurrent(BossSettings settings);
    /// The tuning of a ship; the defaults for an unknown one.
    const BossTuning& Ship(std::string_view name) const;
};

/// The eight ship kinds, in the order the days meet them.
const std::vector<std::string>& BossNames();
/// The template path of a ship kind: "Bosses/<name>".
std::string BossPath(std::string_view name);
/// The pig that stands in the ships: the ordinary pig without a treasure, as a boss pig.
inline constexpr const char* kBossPigPath = "Bosses/BossPig";

/// A fresh boss ship of the kind: root tagged "complexroot" with the kind's component, its
/// big balloons (with their knots, strings and shields), the ship with its hull colliders
/// under "BossShipColliders", the poles and hull points. nullptr (logged) for an unknown kind.
engine::GameObject* BuildBossShip(std::string_view name);

/// Registers "Bosses/<name>" for the eight ships and "Bosses/BossPig", with the values of
/// content/bosses.json. Safe to call again.
void RegisterBossTemplates();

}  // namespace hamfall
