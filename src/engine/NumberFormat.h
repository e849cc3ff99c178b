#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Numbers as the game's labels show them, by a small set of format strings:
/// "N0" … "N9" grouped thousands with that many decimals ("12,345"), "F0" … "F9" fixed
/// decimals ("3.14"), "D" or "D8" whole numbers padded to that many digits, and a run of
/// zeros ("00000000") for a whole number padded to the run's length. Anything else gives the
/// shortest plain text.
std::string FormatNumber(double value, std::string_view format);

}  // namespace engine
