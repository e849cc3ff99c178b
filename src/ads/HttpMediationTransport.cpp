#include "ads/HttpMediationTransport.h"

#include "engine/HttpClient.h"

namespace Orvane::AdManagement {

void HttpMediationTransport::Get(std::string url, std::vector<std::string> secrets, Done done) {
    engine::HttpRequest request = engine::HttpRequest::Get(std::move(url));
    request.secrets = std::move(secrets);
    // A configuration is a few hundred bytes; anything far larger is not one.
    request.maxBodyBytes = 64 * 1024;
    engine::HttpClient::Default().Send(std::move(request), [done = std::move(done)](const engine::HttpResponse& r) {
        if (done) done(r.status, r.body, r.Answered());
    });
}

}  // namespace Orvane::AdManagement
