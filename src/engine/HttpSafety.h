#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The web layer's rules on what may be sent where and what may be logged, apart from the
/// transport so that they can be checked on their own.
class HttpSafety {
public:
    /// Why `url` may not be requested, or nothing when it may: https to any host, plain http
    /// only to loopback (127.0.0.0/8, ::1, "localhost"); no other scheme, no credentials in
    /// the address.
    static std::optional<std::string> RefusalReason(std::string_view url);
    /// True for the loopback hosts that plain http may reach ("[::1]" with or without brackets).
    static bool IsLoopbackHost(std::string_view host);
    /// Percent-encodes outside text for one path segment (or a query value): everything but
    /// the unreserved characters A-Z a-z 0-9 - . _ ~ becomes %XX, bytes as they are.
    static std::string EscapeSegment(std::string_view text);
    /// ASCII lower case: header names, schemes and hosts compare regardless of case.
    static std::string Lower(std::string_view text);
    /// True for header names whose values are credentials wherever they are sent.
    static bool IsSecretHeader(std::string_view name);
    /// `text` with every secret (as given and percent-encoded) replaced by "***".
    static std::string Mask(std::string text, const std::vector<std::string>& secrets);
    /// The headers as one log text, values of secret headers and secrets masked.
    static std::string DescribeHeaders(const std::vector<std::pair<std::string, std::string>>& headers,
                                       const std::vector<std::string>& secrets);
};

}  // namespace engine
