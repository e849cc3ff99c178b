#pragma once

#include <array>
#include <string>
#include <string_view>

namespace hamfall {

/// Every key the game keeps in the preference store, with the value a read gives on a fresh
/// install. The saved game depends on these texts: never rename one.
struct PrefKeys {
    /// A key and the default its reads use.
    template <class T>
    struct Key {
        const char* name;
        T defaultValue;
    };

    // Progress, read and written as a whole by the game manager.
    static constexpr Key<float> musicVolume{"musicVolume", 0.75f};
    static constexpr Key<float> sfxVolume{"sfxVolume", 1.0f};
    /// The gun's control mode; 1 reads as the second mode.
    static constexpr Key<int> defaultControl{"defaultControl", 0};
    static constexpr Key<int> amountOfCoins{"amountOfCoins", 5000};
    static constexpr Key<int> highScore{"highScore", 0};
    /// `dayCount` of the day to continue.
    static constexpr Key<int> lastDay{"lastDay", 0};
    /// The total score of the finished days.
    static constexpr Key<int> lastScore{"lastScore", 0};
    static constexpr Key<int> violence{"violence", 0};
    /// 0: the player has turned the ads between screens off (the free-coins video stays).
    static constexpr Key<int> adBreaks{"adBreaks", 1};
    static constexpr Key<int> flies{"flies", 0};
    static constexpr Key<int> stolenTreasures{"stolenTreasures", 0};

    // Arrows per kind, normal to heavy: the count (-1: not available yet) and the upgrade status.
    static constexpr std::array<Key<int>, 5> arrowAmount{{{"arrowNormalAmount", 10},
                                                          {"arrowMultiAmount", -1},
                                                          {"arrowFireAmount", -1},
                                                          {"arrowMetalAmount", -1},
                                                          {"arrowHeavyAmount", -1}}};
    static constexpr std::array<Key<int>, 5> arrowStatus{{{"arrowNormalStatus", 0},
                                                          {"arrowMultiStatus", 0},
                                                          {"arrowFireStatus", 0},
                                                          {"arrowMetalStatus", 0},
                                                          {"arrowHeavyStatus", 0}}};

    // Flags, 1 once done; unset reads as 0.
    /// The intro was seen or skipped.
    static constexpr const char* veryFirstRun = "very_first_run";
    static constexpr const char* gunPractice = "gun_practice";
    static constexpr const char* fluffyPractice = "fluffy_practice";
    /// The dragon got its first 8 flies.
    static constexpr const char* fluffyFood = "fluffy_food";
    /// The arrow shop was shown at a day start.
    static constexpr const char* arrowShopOnDay2 = "ArrowShopOnDay2";
    /// The help panels the game knows; each panel's name is its flag. Other panel names serve
    /// as flags in the same way.
    static constexpr std::array<const char*, 11> helpPanels{"help_controls",     "help_ammo_pack",   "help_laser_guide",
                                                            "help_double_arrow", "help_fluffy_fly",  "help_fire_arrow",
                                                            "help_life_addon",   "help_fluffy_fire", "help_coins_addon",
                                                            "help_metal_arrow",  "help_heavy_arrow"};

    // Each achievement keeps its progress (a float, default 0) under its own id.

    // The reward platform's log-in data (texts, none by default).
    static constexpr const char* stamoraToken = "Stamora_Token";
    static constexpr const char* stamoraUsername = "Stamora_Username";
    static constexpr const char* stamoraNickname = "Stamora_Nickname";
    /// Times a reward bundle was earned: this prefix and the bundle's id (int, default 0).
    static constexpr const char* earnedStamoraPrefix = "Earned_Stamora_";
    static std::string EarnedStamora(std::string_view bundleId) {
        return std::string(earnedStamoraPrefix) + std::string(bundleId);
    }

    /// Present once the ad manager ran for the first time.
    static constexpr const char* adManagerFirstInstall = "AdManagerFirstInstall";
    /// An analytics user attribute (text).
    static constexpr const char* flurryGender = "FlurryGender";
};

}  // namespace hamfall
