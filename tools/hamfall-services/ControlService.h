#pragma once

#include "ServiceModule.h"

namespace hamfall::services {

/// The trial switches at run time, so that a test flips them without a restart:
/// GET /control lists every endpoint's switches, POST /control/{endpoint} with a JSON object
/// of "status", "delay_ms" and "broken_body" changes the members it holds, POST /control/reset
/// turns every switch off. It has no switches of its own.
class ControlService : public ServiceModule {
public:
    std::vector<std::string> Endpoints() const override { return {}; }
    std::string Load(ServiceContext&) override { return {}; }
    void Register(httplib::Server& server, ServiceContext& context) override;
};

}  // namespace hamfall::services
