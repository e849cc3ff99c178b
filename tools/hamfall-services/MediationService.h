#pragma once

#include "ServiceModule.h"

#include <nlohmann/json.hpp>

namespace hamfall::services {

/// The mediation configuration service: GET /api/mediation/{version}/{key}/{secret} answers
/// the ad order and ad units of mediation.json to the right version, key and secret, and 404
/// to anything else.
class MediationService : public ServiceModule {
public:
    std::vector<std::string> Endpoints() const override { return {endpoint}; }
    std::string Load(ServiceContext& context) override;
    void Register(httplib::Server& server, ServiceContext& context) override;
    std::string MaskPath(const std::string& path) const override;

    static constexpr const char* endpoint = "mediation";
    static constexpr const char* fileName = "mediation.json";

private:
    std::string body;
};

}  // namespace hamfall::services
