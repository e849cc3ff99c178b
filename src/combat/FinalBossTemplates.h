#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}  // namespace engine

namespace hamfall {

/// The designer values of the final boss, from content/finalboss.json.
struct FinalBossSettings {
    /// Hit points of each of the machine's balloons.
    int balloonHP = 6;
    /// Drawn size of the showered treasures (1 = the treasure drawings' own size).
    float treasureScale = 0.6f;

    /// The values of a document; members that are missing or unusable are logged and keep
    /// their defaults.
    static FinalBossSettings Parse(std::string_view text, const std::string& source);
    /// The values of a file; a missing or unreadable one is logged and gives the defaults.
    static FinalBossSettings Load(const std::string& path);
    /// The settings the templates build with (read from the game's content on first use).
    static const FinalBossSettings& Current();
    /// Replaces the settings in use (tests, content reloads).
    static void SetCurrent(FinalBossSettings settings);
};

/// The template paths of the treasures the wreck showers, "FinalBoss/Treasure0" … 8.
const std::vector<std::string>& FinalBossTreasurePaths();

/// A fresh final boss: root "FinalBoss" tagged "finalboss" with its `FinalBoss`, the machine
/// with its propellers, its balloons (direct children) and the strings that tie them to it.
engine::GameObject* BuildFinalBoss();

/// Registers "FinalBoss" and its showered treasures. Safe to call again.
void RegisterFinalBossTemplates();

}  // namespace hamfall
