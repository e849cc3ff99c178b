/*
 * Finds the game's data root and its cache folder on first request and remembers each in a
 * function-local static optional. Asset and Content build on Root, so asking for either may start
 * the search and write its log lines. SetRoot and SetCacheDir fill the same optionals, which makes
 * the search unnecessary, and Reset empties them so that the next request reads the environment
 * again. Root and cache have a mutex each, and the two are not held together.
 */
#include "engine/GamePaths.h"

#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The sound export's worker threads ask for the paths while the main thread may be the first to;
// each choice is found once, under its own lock (finding the root may log, and the log asks for
// neither).
std::mutex& RootMutex() {
    static std::mutex mutex;
    return mutex;
}

std::mutex& CacheMutex() {
    static std::mutex mutex;
    return mutex;
}

// Holds a root that was found as well as one given to SetRoot; without a value, the next Root call
// searches. Touch it with RootMutex held.
std::optional<std::string>& RootOverride() {
    static std::optional<std::string> root;
    return root;
}

std::optional<std::string>& CacheOverride() {
    static std::optional<std::string> dir;
    return dir;
}

// The error-code overload makes a missing or unreadable path count as false instead of throwing.
bool HoldsContent(const fs::path& root) {
    std::error_code ec;
    return fs::is_directory(root / "content", ec);
}

// The installed layout: <prefix>/bin/hamfall beside <prefix>/share/hamfall/{assets,content}.
std::optional<fs::path> InstalledRoot() {
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    // Two parent steps drop the file name and its folder: /usr/bin/hamfall gives /usr, then
    // /usr/share/hamfall.
    fs::path share = exe.parent_path().parent_path() / "share" / "hamfall";
    if (!HoldsContent(share)) return std::nullopt;
    return share;
}

std::string FindRoot() {
    if (const char* env = std::getenv("HAMFALL_ROOT"); env && *env) {
        // A folder without content/ brings a warning but is still used, so an explicit choice is
        // not silently replaced by the installed or built-in root. An empty variable counts as
        // unset.
        if (!HoldsContent(env)) Log::Warning(std::string("HAMFALL_ROOT=") + env + " holds no content/ folder");
        return env;
    }
    if (std::optional<fs::path> installed = InstalledRoot()) {
        Log::Info("Game data from the installed folder " + installed->string());
        return installed->string();
    }
#ifdef HAMFALL_DEFAULT_ROOT
    const std::string builtIn = HAMFALL_DEFAULT_ROOT;
#else
    const std::string builtIn = ".";
#endif
    if (!HoldsContent(builtIn)) {
        Log::Error("No game data found (no $HAMFALL_ROOT, no share/hamfall beside the executable, no content/ in " +
                   builtIn + "); using " + builtIn);
    }
    return builtIn;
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
        // The empty string is a remembered answer too: the optional then has a value, so CacheDir
        // does not search again until Reset.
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
    std::lock_guard lock(RootMutex());
    if (!RootOverride()) RootOverride() = FindRoot();
    return *RootOverride();
}

// An absolute `relative` would replace the root and assets/ altogether, because that is how path's
// operator/ joins.
std::string GamePaths::Asset(std::string_view relative) { return (fs::path(Root()) / "assets" / relative).string(); }

std::string GamePaths::Content(std::string_view relative) { return (fs::path(Root()) / "content" / relative).string(); }

const std::string& GamePaths::CacheDir() {
    std::lock_guard lock(CacheMutex());
    if (!CacheOverride()) CacheOverride() = FindCacheDir();
    return *CacheOverride();
}

void GamePaths::SetRoot(std::string root) {
    std::lock_guard lock(RootMutex());
    RootOverride() = std::move(root);
}

void GamePaths::SetCacheDir(std::string dir) {
    std::lock_guard lock(CacheMutex());
    CacheOverride() = std::move(dir);
}

void GamePaths::Reset() {
    {
        std::lock_guard lock(RootMutex());
        RootOverride().reset();
    }
    std::lock_guard lock(CacheMutex());
    CacheOverride().reset();
}

}  // namespace engine
