#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Orvane::AdManagement {

/// How the ad manager asks the mediation service for its configuration: one GET. `secrets` are
/// the parts of `url` that must never reach a log line. `done` runs once, on the main thread,
/// with the HTTP status, the body, and whether the service answered at all.
class IMediationTransport {
public:
    using Done = std::function<void(int status, std::string body, bool answered)>;
    virtual ~IMediationTransport() = default;
    virtual void Get(std::string url, std::vector<std::string> secrets, Done done) = 0;
};

}  // namespace Orvane::AdManagement
