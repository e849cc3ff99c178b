#include "engine/GamePaths.h"

#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::optional<std::string>& RootOverride() {
    static std::optional<std::string> root;
    return root;
}

std::optional<std::string>& CacheOverride() {
    static std::optional<std::string> dir;
    return dir;
}

std::string FindRoot() {
    if (const char* env = std::getenv("HAMFALL_ROOT"); env && *env) return env;
#ifdef HAMFALL_DEFAULT_ROOT
    if (fs::is_directory(fs::path(HAMFALL_DEFAULT_ROOT) / "assets")) return HAMFALL_DEFAULT_ROOT;
#endif
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
            if (fs::is_directory(p / "assets") && fs::is_directory(p / "content")) return p.string();
        }
    }
    return ".";
}

std::string FindCacheDir() {
    fs::path dir;
    if (const char* env = std::getenv("HAMFALL_CACHE_DIR"); env && *env) {
        dir = env;
    } else if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
        dir = fs::path(xdg) / "hamfall";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".cache" / "hamfall";
    } else {
        return {};
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Log::Warning("Cannot make the cache folder " + dir.string() + ": " + ec.message() + "; working without it");
        return {};
    }
    return dir.string();
}

}  // namespace

const std::string& GamePaths::Root() {
    if (!RootOverride()) RootOverride() = FindRoot();
    return *RootOverride();
}

std::string GamePaths::Asset(std::string_view relative) { return (fs::path(Root()) / "assets" / relative).string(); }

std::string GamePaths::Content(std::string_view relative) { return (fs::path(Root()) / "content" / relative).string(); }

const std::string& GamePaths::CacheDir() {
    if (!CacheOverride()) CacheOverride() = FindCacheDir();
    return *CacheOverride();
}

void GamePaths::SetRoot(std::string root) { RootOverride() = std::move(root); }

void GamePaths::SetCacheDir(std::string dir) { CacheOverride() = std::move(dir); }

void GamePaths::Reset() {
    RootOverride().reset();
    CacheOverride().reset();
}

}  // namespace engine
