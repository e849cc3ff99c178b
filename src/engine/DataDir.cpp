/*
 * Keeps one process-wide path string, which Init sets and File reads through Path. While it is
 * empty no folder has been chosen, so Path fills in the default itself, without creating the
 * folder.
 */
#include "engine/DataDir.h"

#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {
std::string& CurrentPath() {
    static std::string path;
    return path;
}
}  // namespace

std::string DataDir::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/hamfall";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/hamfall";
    return ".hamfall";
}

bool DataDir::Init(const std::string& overridePath) {
    namespace fs = std::filesystem;
    std::string path = overridePath.empty() ? DefaultPath() : overridePath;
    std::error_code ec;
    bool created = fs::create_directories(path, ec);
    if (ec) {
        Log::Error("Cannot create the data folder " + path + ": " + ec.message());
        // Kept on failure too, so Path and File go on naming the folder that was asked for.
        CurrentPath() = path;
        return false;
    }
    // True only when this call made the folder, so one that already existed keeps its permissions.
    if (created) {
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    CurrentPath() = path;
    return true;
}

const std::string& DataDir::Path() {
    if (CurrentPath().empty()) CurrentPath() = DefaultPath();
    return CurrentPath();
}

std::string DataDir::File(const std::string& name) { return Path() + "/" + name; }

void DataDir::Reset() { CurrentPath().clear(); }

}  // namespace engine
