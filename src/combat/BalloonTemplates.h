#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}  // namespace engine

namespace hamfall {

/// The tuning of one kind of balloon ("small", "big", "strong", "magic", "boss").
struct BalloonKind {
    int HP = 1;
    /// Climb setting: the balloon rises at (speed × day factor − 80) units per second.
    float speed = 290;
    float mass = 12.5f;
    float drag = 1;
    float angularDrag = 4;
    /// The trigger circle and where the string is tied, below the centre.
    float radius = 50;
    float knotY = -68;
};

/// The designer values of the balloons and pigs, from content/balloons.json.
struct BalloonSettings {
    std::map<std::string, BalloonKind, std::less<>> kinds;
    float leftLimit = 256;
    float rightLimit = 1500;
    float bossRightLimit = 1250;
    float springForce = 100000;
    float burnTick = 1;
    float pigMass = 1;
    float pigDrag = 0.2f;
    float pigAngularDrag = 2;
    float pigGravityScale = 1.5f;
    float pigPanicAtVelocity = -10;
    float pigBlinkIntervalMin = 2;
    float pigBlinkIntervalMax = 5;

    /// The values of a document; members that are missing or unusable are logged and keep
    /// their defaults.
    static BalloonSettings Parse(std::string_view text, const std::string& source);
    /// The values of a file; a missing or unreadable one is logged and gives the defaults.
    static BalloonSettings Load(const std::string& path);
    /// The settings the templates build with (read from the game's content on first use).
    static const BalloonSettings& Current();
    /// Replaces the settings in use (tests, content reloads).
    static void SetCurrent(BalloonSettings settings);
    /// The tuning of a kind; the small balloon's for an unknown one.
    const BalloonKind& Kind(std::string_view name) const;
};

/// A fresh balloon of `kind` in `sprite` (collection "combat"): tag "balloon", a body that
/// gravity leaves alone, a trigger circle, the `Balloon` and its rope knot as first child
/// ("JBalloon", tag "join", kinematic until the balloon bursts).
engine::GameObject* BuildBalloon(std::string_view kind, const std::string& sprite);
/// A fresh pig with its treasure child.
engine::GameObject* BuildPig();

/// Registers the stand-alone enemy templates the formations are built from: "Enemies/Balloon"
/// (small), "Enemies/BigBalloon", "Enemies/StrongBalloon", "Enemies/MagicBalloon",
/// "Enemies/BossBalloon" and "Enemies/Pig". Small and big balloons take the colours of their
/// kind in turn. Safe to call again.
void RegisterBalloonTemplates();

}  // namespace hamfall
