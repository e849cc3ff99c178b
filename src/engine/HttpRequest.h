#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post, Put };

/// One request for HttpClient::Send. Plain data: the client copies it and keeps no reference.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    /// https, or plain http to a loopback host only; anything else is refused unsent.
    std::string url;
    /// Sent as given, in order. Names such as Authorization are masked in the log on their own.
    std::vector<std::pair<std::string, std::string>> headers;
    /// The body of a POST or PUT, sent with `contentType` as its Content-Type.
    std::string body;
    std::string contentType;
    /// Texts that must never reach a log line (keys, secrets and tokens in the path or in header
    /// values); they are masked wherever they stand, percent-encoded or not.
    std::vector<std::string> secrets;
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds totalTimeout{30000};
    /// An answer's body longer than this is cut off and the request fails.
    std::size_t maxBodyBytes = 1024 * 1024;
    /// Redirects followed, to https only; more fail the request. 0 follows none: a 3xx is the
    /// answer (a request whose custom headers carry a credential must not take it elsewhere).
    int maxRedirects = 3;
    /// False keeps the request and its outcome out of the log (a probe that repeats every few
    /// seconds while offline); a refusal is logged all the same.
    bool logged = true;
    /// A certificate file to verify the server against instead of the system's authorities
    /// (a local emulator's own certificate). Verification itself is never turned off.
    std::string caFile;

    static HttpRequest Get(std::string url);
    static HttpRequest Post(std::string url, std::string body, std::string contentType);
    static HttpRequest Put(std::string url, std::string body, std::string contentType);
    static const char* MethodName(HttpMethod method);
};

}  // namespace engine
