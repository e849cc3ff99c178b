#pragma once

#include <string_view>

namespace hamfall {

/// The kinds of magic pickup: a laser aiming guide, a treasure back (a life), coins.
enum class MagicAddon : int {
    LASERGUIDE = 0,
    LIFE = 1,
    COIN = 2,
    NONE = 3,
};

/// The kind's name as the log and the content write it ("LASERGUIDE" …); "unknown" outside.
constexpr std::string_view MagicAddonName(MagicAddon kind) {
    constexpr std::string_view names[] = {"LASERGUIDE", "LIFE", "COIN", "NONE"};
    const int i = static_cast<int>(kind);
    return i >= 0 && i < 4 ? names[i] : std::string_view("unknown");
}

}  // namespace hamfall
