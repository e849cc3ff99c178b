/*
 * Builds HttpRequest values for GET, POST and PUT and names their methods. The three factories go
 * through one helper that sets method, address, body and content type; headers, timeouts and
 * limits keep the struct's defaults until the caller changes them.
 */
#include "engine/HttpRequest.h"

namespace engine {

namespace {
HttpRequest Make(HttpMethod method, std::string url, std::string body, std::string contentType) {
    HttpRequest r;
    r.method = method;
    r.url = std::move(url);
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}
}  // namespace

HttpRequest HttpRequest::Get(std::string url) { return Make(HttpMethod::Get, std::move(url), {}, {}); }

HttpRequest HttpRequest::Post(std::string url, std::string body, std::string contentType) {
    return Make(HttpMethod::Post, std::move(url), std::move(body), std::move(contentType));
}

HttpRequest HttpRequest::Put(std::string url, std::string body, std::string contentType) {
    return Make(HttpMethod::Put, std::move(url), std::move(body), std::move(contentType));
}

const char* HttpRequest::MethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Put:
            return "PUT";
    }
    // Reached only by a value outside the enumerators, so the caller still gets a valid string.
    return "GET";
}

}  // namespace engine
