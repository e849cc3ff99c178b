#pragma once

#include "PlatformState.h"

#include <filesystem>
#include <string>

namespace hamfall::services {

/// The platform's state on disk: read at start, written whole after every change through a
/// temporary file and a rename (mode 0600), so a crash leaves the old file or the new one.
class PlatformStateFile {
public:
    explicit PlatformStateFile(std::filesystem::path file) : file(std::move(file)) {}

    /// The state the file holds; empty when there is none. A damaged file is moved aside
    /// (its name with ".damaged-N") and `warning` says so, naming both.
    PlatformState Load(std::string& warning) const;
    /// Writes the state, making missing folders 0700; false with `error` naming the file.
    bool Save(const PlatformState& state, std::string& error) const;

    const std::filesystem::path& Path() const { return file; }

    /// $XDG_STATE_HOME/hamfall-services/platform.json, else under ~/.local/state.
    static std::filesystem::path DefaultPath();

private:
    std::filesystem::path file;
};

}  // namespace hamfall::services
