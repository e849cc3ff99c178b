#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Where the game's read-only files live: `assets/` (art, clip definitions) and `content/`
/// (designer data). The root is $HAMFALL_ROOT when set, else <executable's folder>/../share/hamfall
/// when it holds content/ (an installed game), else the source tree the game was built from.
class GamePaths {
public:
    static const std::string& Root();
    /// `assets/<relative>` under the root.
    static std::string Asset(std::string_view relative);
    /// `content/<relative>` under the root.
    static std::string Content(std::string_view relative);
    /// The folder for rebuildable caches (rasterised art, rendered sounds):
    /// $HAMFALL_CACHE_DIR, else $XDG_CACHE_HOME/hamfall, else ~/.cache/hamfall. Made on demand;
    /// empty when it cannot be made (the caller then works without a cache).
    static const std::string& CacheDir();
    /// For tests: use this root (and cache folder) from now on.
    static void SetRoot(std::string root);
    static void SetCacheDir(std::string dir);
    /// Forgets both choices: the next call finds them again from the environment.
    static void Reset();
};

}  // namespace engine
