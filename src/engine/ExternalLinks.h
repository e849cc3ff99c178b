#pragma once

#include <string>

namespace engine {

/// Links handed to the desktop: the system browser opens them. Only web addresses go out (https,
/// or http to this machine), so an address from a server can never start another program
/// through a custom scheme or open a local file.
class ExternalLinks {
public:
    /// Opens `url` in the browser; false with a log line when it is refused or no window runs
    /// (a headless run opens nothing).
    static bool Open(const std::string& url);
};

}  // namespace engine
