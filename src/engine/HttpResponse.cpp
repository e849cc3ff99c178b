/*
 * Turns raw answer bytes into an HttpResponse and looks headers up in it. Parse stores each name
 * in lower case and Header lowers the name it is asked for, so the two meet whatever case the
 * server used. Failures are built separately and keep status 0.
 */
#include "engine/HttpResponse.h"

#include "engine/HttpSafety.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A header name is an HTTP token: visible characters other than separators.
bool IsToken(std::string_view s) {
    // all_of is true for an empty range, so a line that starts with a colon has to be turned away
    // here.
    if (s.empty()) return false;
    static constexpr std::string_view kSeparators = "()<>@,;:\\\"/[]?={} \t";
    return std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return c > 32 && c < 127 && kSeparators.find(static_cast<char>(c)) == std::string_view::npos;
    });
}
}  // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    auto it = headers.find(HttpSafety::Lower(name));
    if (it == headers.end()) return std::nullopt;
    return it->second;
}

HttpResponse HttpResponse::Failed(HttpFailure failure, std::string message) {
    HttpResponse r;
    r.failure = failure;
    r.error = std::move(message);
    return r;
}

HttpResponse HttpResponse::Parse(int status, std::string_view headerBlock, std::string body) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    while (!headerBlock.empty()) {
        const std::size_t end = headerBlock.find('\n');
        // With no newline left, end is npos and substr takes the rest, so an unterminated last
        // line is still parsed.
        std::string_view line = headerBlock.substr(0, end);
        headerBlock = end == std::string_view::npos ? std::string_view{} : headerBlock.substr(end + 1);
        if (line.starts_with("HTTP/")) {
            // A new response begins (after a redirect or an interim answer): forget the last one's.
            r.headers.clear();
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, colon);
        // A space is a separator, so an indented continuation line that holds a colon is skipped
        // too.
        if (!IsToken(name)) continue;
        // try_emplace leaves an existing entry alone, which keeps the first of repeated headers.
        // Trim also drops the carriage return left before the newline.
        r.headers.try_emplace(HttpSafety::Lower(name), Trim(line.substr(colon + 1)));
    }
    return r;
}

}  // namespace engine
