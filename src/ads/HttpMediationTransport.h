#pragma once

#include "ads/IMediationTransport.h"

namespace Orvane::AdManagement {

/// The mediation fetch over the engine's HTTP client: a GET with the key and the secret marked
/// as secrets, so the client keeps them out of every log line.
class HttpMediationTransport final : public IMediationTransport {
public:
    void Get(std::string url, std::vector<std::string> secrets, Done done) override;
};

}  // namespace Orvane::AdManagement
