/*
 * Decides which addresses may be requested and hides credentials in text meant for the log.
 * RefusalReason splits an address with curl's URL parser and judges scheme, credentials and host.
 * On the logging side DescribeHeaders blanks values by header name, then Mask removes the listed
 * secrets in both plain and percent-encoded form. The functions share no state.
 */
#include "engine/HttpSafety.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine {

namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// Copies one component out of curl's buffer and frees that buffer. A component the address lacks
// comes back as nullopt, which is how the caller tells that no user or password was given.
std::optional<std::string> Part(CURLU* u, CURLUPart part) {
    char* value = nullptr;
    if (curl_url_get(u, part, &value, 0) != CURLUE_OK || !value) return std::nullopt;
    std::string out(value);
    curl_free(value);
    return out;
}

void ReplaceAll(std::string& text, const std::string& what, std::string_view with) {
    // An empty search text matches at every position, so the loop below would insert forever.
    if (what.empty()) return;
    // The search resumes after the inserted text, so a secret that itself occurs in "***" cannot
    // make it loop.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}
}  // namespace

bool HttpSafety::IsLoopbackHost(std::string_view host) {
    const std::string h = Lower(host);
    if (h == "localhost" || h == "[::1]" || h == "::1") return true;
    // Only a dotted quad counts: "127.0.0.1.example.com" is a name anyone may own.
    in_addr v4{};
    if (inet_pton(AF_INET, h.c_str(), &v4) != 1) return false;
    return (ntohl(v4.s_addr) >> 24) == 127;
}

std::optional<std::string> HttpSafety::RefusalReason(std::string_view url) {
    // curl's own parser, so the host checked is the host curl would connect to.
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    if (!u) return "the address could not be read";
    // With no flags set, curl neither guesses a missing scheme nor accepts one it does not
    // support, so "example.com/x" is refused here.
    if (curl_url_set(u.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
        return "the address could not be read";
    const std::string scheme = Lower(Part(u.get(), CURLUPART_SCHEME).value_or(""));
    const std::string host = Part(u.get(), CURLUPART_HOST).value_or("");
    // Tested before the scheme, so https does not excuse a user name in the address.
    if (Part(u.get(), CURLUPART_USER) || Part(u.get(), CURLUPART_PASSWORD))
        return "credentials in the address are not allowed";
    if (host.empty()) return "the address has no host";
    if (scheme == "https") return std::nullopt;
    if (scheme == "http") {
        if (IsLoopbackHost(host)) return std::nullopt;
        return "plain http is allowed only to this machine";
    }
    return "only https is allowed";
}

std::string HttpSafety::EscapeSegment(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so bytes above 127 stay valid for isalnum and index kHex within 0 to 15. A slash,
    // 0x2F, becomes %2F; a two-byte UTF-8 character becomes two escapes.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string HttpSafety::Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool HttpSafety::IsSecretHeader(std::string_view name) {
    const std::string n = Lower(name);
    if (n == "authorization" || n == "proxy-authorization" || n == "cookie" || n == "set-cookie") return true;
    // Matches anywhere in the name, so X-Api-Key is caught by "key". A harmless name that contains
    // one of these words is masked as well.
    for (std::string_view word : {"token", "secret", "key", "auth", "password", "session"})
        if (n.find(word) != std::string::npos) return true;
    return false;
}

std::string HttpSafety::Mask(std::string text, const std::vector<std::string>& secrets) {
    // Longest first, so a secret that contains a shorter one is masked whole.
    std::vector<std::string> all;
    for (const auto& s : secrets) {
        if (s.empty()) continue;
        all.push_back(s);
        all.push_back(EscapeSegment(s));
    }
    // With "abc" and "abc123", replacing the short one first would leave "***123" in the log.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const auto& s : all) ReplaceAll(text, s, "***");
    return text;
}

std::string HttpSafety::DescribeHeaders(const std::vector<std::pair<std::string, std::string>>& headers,
                                        const std::vector<std::string>& secrets) {
    std::string out;
    for (const auto& [name, value] : headers) {
        if (!out.empty()) out += ", ";
        out += name + ": " + (IsSecretHeader(name) ? std::string("***") : value);
    }
    // Runs over the joined text, so a listed secret inside an ordinary header's value, or in a
    // name, is masked too.
    return Mask(std::move(out), secrets);
}

}  // namespace engine
