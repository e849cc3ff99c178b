#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

/// Parses a whole JSON document read from `source`. On a syntax error it logs
/// "<source>:<line>:<column>: JSON syntax error: <what>" and returns a discarded value, so the
/// caller only tells what it falls back to.
nlohmann::json ParseJsonText(std::string_view text, const std::string& source);

}  // namespace engine
