#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hamfall::services {

/// The reward platform's own flags, taken off the command line before the emulator's.
class PlatformOptions {
public:
    int tokenTtlSeconds = 600;
    int pollIntervalSeconds = 2;
    std::filesystem::path stateFile;  // empty: PlatformStateFile::DefaultPath()

    /// Takes --platform-ttl, --platform-poll-interval and --platform-state out of `args`
    /// (argv without the program's name); nothing, with `error` saying why, on a bad value.
    static std::optional<PlatformOptions> Extract(std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

}  // namespace hamfall::services
