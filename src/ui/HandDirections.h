#pragma once

#include <optional>
#include <string_view>

namespace hamfall {

/// Where the pointing hand points, from where it stands to its target.
enum class HandDirections : int { TL = 0, TR = 1, BR = 2, BL = 3 };

/// The direction named "TL", "TR", "BR" or "BL"; nothing for any other text.
inline std::optional<HandDirections> ParseHandDirection(std::string_view name) {
    if (name == "TL") return HandDirections::TL;
    if (name == "TR") return HandDirections::TR;
    if (name == "BR") return HandDirections::BR;
    if (name == "BL") return HandDirections::BL;
    return std::nullopt;
}

}  // namespace hamfall
