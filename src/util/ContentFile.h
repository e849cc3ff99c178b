#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hamfall {

/// The whole text of a designer data file, or nothing when it is missing, unreadable or larger
/// than `maxBytes` (a runaway file is refused rather than read into memory). The caller logs
/// what it falls back to.
std::optional<std::string> ReadContentFile(const std::string& path, std::uintmax_t maxBytes);

}  // namespace hamfall
