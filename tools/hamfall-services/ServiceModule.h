#pragma once

#include "ServiceContext.h"

#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace hamfall::services {

/// One emulated web service: its data, its routes and how its paths are logged. Adding a
/// service is adding a module to the list in main.cpp; the trial switches come with its name.
class ServiceModule {
public:
    virtual ~ServiceModule() = default;

    /// The names of its switched endpoints, each with its own trial switches
    /// ("--NAME-status", POST /control/NAME); a service with several routes may switch them
    /// apart.
    virtual std::vector<std::string> Endpoints() const = 0;
    /// Reads its data files; an error text (naming the file) stops the emulator at start-up.
    virtual std::string Load(ServiceContext& context) = 0;
    virtual void Register(httplib::Server& server, ServiceContext& context) = 0;
    /// The path as the log shows it (secrets masked).
    virtual std::string MaskPath(const std::string& path) const { return path; }
};

}  // namespace hamfall::services
