#pragma once

#include <string>

namespace engine {

/// The folder that holds the save store, the log and the caches:
/// `--data-dir` when given, else `$XDG_DATA_HOME/hamfall`, else `~/.local/share/hamfall`.
class DataDir {
public:
    /// Chooses the folder (empty `overridePath`: the default) and creates it with mode 0700.
    /// Returns false, with an error line, when it cannot be created.
    static bool Init(const std::string& overridePath = "");
    static const std::string& Path();
    /// `Path()` joined with a file name.
    static std::string File(const std::string& name);
    static std::string DefaultPath();
    /// Forgets the chosen folder: `Path()` finds the default again from the environment.
    static void Reset();
};

}  // namespace engine
