#pragma once

#include "engine/PlayerPrefs.h"

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace hamfall::testing {

/// The preference store on a real SQLite file in a fresh temporary folder, open while this
/// lives; the folder goes with it.
class TempStore {
public:
    explicit TempStore(const std::string& prefix) {
        engine::PlayerPrefs::Close();
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) {
            dir = pattern;
            file = dir + "/" + engine::PlayerPrefs::kFileName;
            opened = engine::PlayerPrefs::Open(file);
        }
    }
    ~TempStore() {
        engine::PlayerPrefs::Close();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    bool Opened() const { return opened; }
    const std::string& Dir() const { return dir; }
    const std::string& File() const { return file; }
    /// The store as the next launch finds it: only what was saved.
    bool Reopen() {
        engine::PlayerPrefs::Close();
        return opened = engine::PlayerPrefs::Open(file);
    }

private:
    std::string dir;
    std::string file;
    bool opened = false;
};

}  // namespace hamfall::testing
