#pragma once

#include <filesystem>
#include <string>

namespace hamfall::services {

/// The game's service settings (content/services.json): the address the game calls and the
/// app's version, key and secret at the mediation service. The emulator expects the same
/// key and secret, so the two cannot drift apart.
struct ServiceSettings {
    std::string serverURL;
    std::string version;
    std::string key;
    std::string secret;

    /// Reads the file; on failure returns false with `error` naming the file.
    bool Load(const std::filesystem::path& file, std::string& error);
};

}  // namespace hamfall::services
