#pragma once

#include <string_view>

namespace hamfall {

/// The kinds of arrow. The first five index every per-kind array of five (ammunition, upgrade
/// status, prices); `fireball` is the dragon's shot and `shuriken` the metal arrow's splinters.
enum class ArrowTypes : int {
    normal = 0,
    multi = 1,
    fire = 2,
    metal = 3,
    heavy = 4,
    fireball = 5,
    shuriken = 6,
};

/// How many kinds the player owns arrows of: `normal` to `heavy`.
inline constexpr int kArrowKinds = 5;

/// True for the kinds that have a slot in the per-kind arrays.
constexpr bool IsAmmunitionKind(int kind) { return kind >= 0 && kind < kArrowKinds; }

/// The kind's name as the log writes it ("normal", "multi" …); "unknown" outside the list.
constexpr std::string_view ArrowTypeName(int kind) {
    constexpr std::string_view names[] = {"normal", "multi", "fire", "metal", "heavy", "fireball", "shuriken"};
    return kind >= 0 && kind < 7 ? names[kind] : std::string_view("unknown");
}

}  // namespace hamfall
