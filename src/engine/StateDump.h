#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

/// The whole live state as JSON: frame, clocks, scene, the central singletons' fields under
/// their class names, and every live object with its components' fields.
class StateDump {
public:
    static nlohmann::json Build();
    /// Writes `Build()` to `path`; false, with an error line, when the file cannot be written.
    static bool Write(const std::string& path);
};

}  // namespace engine
