#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// Why a request got no usable answer. Only `None` carries an HTTP status.
enum class HttpFailure {
    None,
    Refused,   // not sent: an address the safety rules forbid, or the client is shut down
    Network,   // no connection: the host did not resolve, refused or dropped it
    Tls,       // the server's certificate did not verify, or the handshake failed
    Timeout,   // the connect or total timeout ran out
    TooLarge,  // the body (or the headers) went over the request's bound and was cut off
    Protocol,  // a redirect to a forbidden scheme, too many redirects, a broken answer
};

/// The outcome of one request: an HTTP answer (any status), or a transport failure with a
/// message and no status.
struct HttpResponse {
    int status = 0;
    HttpFailure failure = HttpFailure::None;
    std::string error;  // the failure's message, empty for an answer
    std::string body;
    /// Lower-case header names to the first value each came with.
    std::map<std::string, std::string> headers;

    bool Answered() const { return failure == HttpFailure::None; }
    /// The first value of the header `name`, looked up regardless of case.
    std::optional<std::string> Header(std::string_view name) const;
    const std::string& Text() const { return body; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
    }

    static HttpResponse Failed(HttpFailure failure, std::string message);
    /// Builds an answer from its status, the header bytes as received and the body. The header
    /// block may hold several responses (redirects, 100 Continue): only the last counts. Lines
    /// that are no header are skipped. The one parser of answer bytes, for tests and fuzzing.
    static HttpResponse Parse(int status, std::string_view headerBlock, std::string body);
};

}  // namespace engine
