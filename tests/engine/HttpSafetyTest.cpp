// The web layer's rules on their own: which addresses may be asked, how outside text enters a
// path, what is masked, and how answer headers are read.

#include "engine/HttpResponse.h"
#include "engine/HttpSafety.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace engine;

TEST(HttpSafety, HttpsAnywhereAndPlainHttpOnlyToLoopback) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.com/api/mediation/1/a/b", true},
        {"HTTPS://Example.COM:8443/", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.200.3.4/", true},
        {"http://localhost/", true},
        {"http://LocalHost:9/", true},
        {"http://[::1]:8080/", true},
        {"http://example.com/", false},
        {"http://127.0.0.1.example.com/", false},  // a name, not the loopback address
        {"http://localhost.example.com/", false},
        {"http://128.0.0.1/", false},
        {"http://[::2]/", false},
        {"http://[::ffff:127.0.0.1]/", false},
        {"ftp://127.0.0.1/file", false},
        {"file:///etc/passwd", false},
        {"gopher://localhost/", false},
        {"https://user:secret@example.com/", false},
        {"http://user@127.0.0.1/", false},
        {"example.com/no-scheme", false},
        {"not a url at all", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> refusal = HttpSafety::RefusalReason(c.url);
        EXPECT_EQ(!refusal.has_value(), c.allowed) << c.url << ": " << refusal.value_or("allowed");
        if (refusal) {
            EXPECT_FALSE(refusal->empty()) << c.url;
        }
    }
}

TEST(HttpSafety, SegmentsArePercentEncodedByteByByte) {
    struct Case {
        std::string text, encoded;
    };
    const Case cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a/b?c#d", "a%2Fb%3Fc%23d"},
        {"100%", "100%25"},
        {"+&=;", "%2B%26%3D%3B"},
        {"..", ".."},
        {"\xC3\xA9", "%C3%A9"},  // é in UTF-8
        {std::string("\0\x7F\xFF", 3), "%00%7F%FF"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpSafety::EscapeSegment(c.text), c.encoded) << c.text;
}

TEST(HttpSafety, SecretsAndCredentialHeadersAreMasked) {
    EXPECT_EQ(HttpSafety::Mask("GET https://h/api/1/key-1/s%2F2", {"key-1", "s/2"}), "GET https://h/api/1/***/***");
    // A secret inside a longer one is masked with it, leaving no tail behind.
    EXPECT_EQ(HttpSafety::Mask("/abcdef/abc", {"abc", "abcdef"}), "/***/***");
    EXPECT_EQ(HttpSafety::Mask("nothing here", {""}), "nothing here");

    for (const char* name : {"Authorization", "proxy-authorization", "Cookie", "X-Api-Key", "X-Stamora-Token",
                             "X-Client-Secret", "Session-Id"})
        EXPECT_TRUE(HttpSafety::IsSecretHeader(name)) << name;
    for (const char* name : {"Accept", "Content-Type", "X-Request-Id"})
        EXPECT_FALSE(HttpSafety::IsSecretHeader(name)) << name;
    EXPECT_EQ(
        HttpSafety::DescribeHeaders({{"Authorization", "Bearer t"}, {"Accept", "a"}, {"X-Note", "has k9"}}, {"k9"}),
        "Authorization: ***, Accept: a, X-Note: has ***");
}

TEST(HttpResponse, ParseKeepsTheFinalResponsesFirstValues) {
    struct Case {
        const char* name;
        std::string block;
        std::vector<std::pair<std::string, std::optional<std::string>>> expect;
    };
    const Case cases[] = {
        {"first value wins, any case",
         "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-A: 1\r\nx-a: 2\r\n\r\n",
         {{"content-type", "text/plain"}, {"CONTENT-TYPE", "text/plain"}, {"X-a", "1"}}},
        {"only the last of several responses",
         "HTTP/1.1 302 Found\r\nLocation: https://b/\r\nX-Old: 1\r\n\r\nHTTP/2 200\r\nX-New: 2\r\n\r\n",
         {{"location", std::nullopt}, {"x-old", std::nullopt}, {"x-new", "2"}}},
        {"lines that are no header are skipped",
         "garbage\r\n: empty name\r\nBad Name: x\r\n  folded line\r\nGood:   spaced out  \r\n",
         {{"good", "spaced out"}, {"bad name", std::nullopt}, {"", std::nullopt}}},
        {"bare line feeds and colons in values",
         "Location: https://a/b:c\nEmpty:\n",
         {{"location", "https://a/b:c"}, {"empty", ""}}},
        {"nothing at all", "", {{"content-type", std::nullopt}}},
        {"binary junk", std::string("\0\xff:\x01\r\n\r\r\n::\n", 12), {{"x", std::nullopt}}},
    };
    for (const auto& c : cases) {
        const HttpResponse r = HttpResponse::Parse(200, c.block, "body");
        EXPECT_TRUE(r.Answered()) << c.name;
        EXPECT_EQ(r.status, 200) << c.name;
        EXPECT_EQ(r.Text(), "body") << c.name;
        for (const auto& [name, value] : c.expect) EXPECT_EQ(r.Header(name), value) << c.name << ": " << name;
    }
}
