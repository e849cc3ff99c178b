#pragma once

#include "Switches.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hamfall::services {

/// The emulator's command line.
class ServiceOptions {
public:
    int port = 8787;
    std::filesystem::path dataDir;       // empty: found beside the binary or in the source tree
    std::filesystem::path settingsFile;  // likewise
    std::optional<std::string> key;      // over the settings file's
    std::optional<std::string> secret;
    int parentPid = 0;  // 0: not watched
    std::map<std::string, Switch> switches;
    bool help = false;

    /// Reads argv against the endpoints' names (for their "--NAME-status" flags); on a bad
    /// command line returns nothing with `error` saying why. Values of --secret are never
    /// repeated in the error.
    static std::optional<ServiceOptions> Parse(int argc, char** argv, const std::vector<std::string>& endpoints,
                                               std::string& error);
    static std::string Usage(const std::vector<std::string>& endpoints);

    /// The installed data (<prefix>/share/hamfall/services beside <prefix>/bin) else the
    /// source tree's.
    static std::filesystem::path DefaultDataDir();
    /// $HAMFALL_ROOT/content/services.json when set, else the installed one, else the source
    /// tree's: the same file the game reads.
    static std::filesystem::path DefaultSettingsFile();

    static constexpr const char* loopback = "127.0.0.1";
};

}  // namespace hamfall::services
