#include "ServiceContext.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace hamfall::services {

void ServiceContext::Answer(const std::string& endpoint, httplib::Response& res,
                            const std::function<void(httplib::Response&)>& produce) {
    const Switch now = switches.Get(endpoint);
    switches.Wait(now.delayMs);
    if (now.status != 0 && now.status != 200) {
        AnswerJson(res, now.status,
                   nlohmann::json{{"error", "switched to status " + std::to_string(now.status)}}.dump());
        return;
    }
    produce(res);
    if (res.status != 200) return;
    switch (now.brokenBody) {
        case BrokenBody::Truncated:
            // Half of a JSON object never parses: its closing brace is gone.
            res.body = res.body.substr(0, res.body.size() / 2);
            break;
        case BrokenBody::NotJson:
            res.set_content("<html><body><h1>502 Bad Gateway</h1></body></html>\n", "text/html");
            break;
        case BrokenBody::None:
            break;
    }
}

bool ServiceContext::ConstantTimeEquals(std::string_view a, std::string_view b) {
    // Every byte of the longer text is visited; the lengths count as one more difference.
    const size_t n = std::max(a.size(), b.size());
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned>(x ^ y);
    }
    volatile unsigned result = diff;
    return result == 0;
}

void ServiceContext::AnswerJson(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "application/json");
}

}  // namespace hamfall::services
