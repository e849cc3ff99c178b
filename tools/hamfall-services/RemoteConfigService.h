#pragma once

#include "ServiceModule.h"

namespace hamfall::services {

/// The remote tuning values: GET /api/config/{version} answers the integers of
/// remote_config.json ("Interstitial_freq", "Video_reward", "Balloon_speed_multiply") to the
/// settings' version, and 404 to any other.
class RemoteConfigService : public ServiceModule {
public:
    std::vector<std::string> Endpoints() const override { return {endpoint}; }
    std::string Load(ServiceContext& context) override;
    void Register(httplib::Server& server, ServiceContext& context) override;

    static constexpr const char* endpoint = "config";
    static constexpr const char* fileName = "remote_config.json";

private:
    std::string body;
};

}  // namespace hamfall::services
