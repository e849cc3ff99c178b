#pragma once

#include <array>
#include <string>
#include <string_view>

namespace hamfall {

/// The balloon used in one kind of place (small or big) of a formation variant.
struct FormationBalloon {
    /// The balloon template ("Enemies/Balloon", "Enemies/BigBalloon", "Enemies/StrongBalloon").
    std::string templatePath = "Enemies/Balloon";
    int HP = 1;
    float mass = 12.5f;
};

/// The designer values of one formation variant (plain, tough, swift).
struct FormationVariant {
    FormationBalloon small;
    FormationBalloon big{"Enemies/BigBalloon", 2, 20};
    /// The climb setting of every balloon of the formation (they rise together).
    float climbSpeed = 285;
    float platformMass = 2;
    float platformDrag = 0.5f;
    float platformAngularDrag = 2;
    float knotMass = 0.2f;
    float knotDrag = 1;
    /// Break force of each pig's weld to its platform.
    float breakForce = 40000;
    /// From a balloon's knot down to what it holds; from a hub down to the platform corners;
    /// between stacked platforms.
    float stringLength = 120;
    float padDrop = 170;
    float platformGap = 210;
};

/// The formation tuning of content/formations.json.
struct FormationSettings {
    static constexpr std::array<const char*, 3> kVariantNames{"plain", "tough", "swift"};
    /// By variant: plain, tough, swift.
    std::array<FormationVariant, 3> variants;

    /// The built-in values (those of the shipped file).
    static FormationSettings Defaults();
    /// The values of a document; members that are missing are quiet, unusable ones are logged
    /// and keep their defaults.
    static FormationSettings Parse(std::string_view text, const std::string& source);
    /// The values of a file; a missing or unreadable one is logged and gives the defaults.
    static FormationSettings Load(const std::string& path);
    /// The settings the templates build with (read from the game's content on first use).
    static const FormationSettings& Current();
    /// Replaces the settings in use (tests, content reloads).
    static void SetCurrent(FormationSettings settings);
};

/// The nine kinds of formation in the order of their numbers (number = 9 × variant + kind).
inline constexpr std::array<const char*, 9> kFormationKinds{"Basic",         "OnePlatform",   "BigBallonWithBasket",
                                                            "NormalPlusBig", "TwoPlatforms2", "NormalFourBalloons",
                                                            "TwoPlatforms",  "MultiballOne",  "ThreePlatforms"};

/// The template of each rope segment.
inline constexpr const char* kRopeSegmentPath = "Enemies/RopeSegment";

/// Registers the formation templates "Formations/0" … "Formations/26" (number = 9 × variant +
/// kind), the shield templates "Enemies/ShieldWood" and "Enemies/ShieldMetal" and the rope
/// segment. Balloons and pigs come from their own templates,
/// looked up when a formation is built. Safe to call again.
void RegisterFormationTemplates();

}  // namespace hamfall
