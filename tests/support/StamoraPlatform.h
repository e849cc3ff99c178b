/*
 * Serves canned HTTP answers and logs each request to the four routes for a test to inspect. The
 * constructor fills a table of default answers, registers one handler per route and starts the
 * server last. A handler records the request and copies the route's current answer under one
 * mutex, then runs that copy after letting go of the lock. The test's thread swaps answers and
 * reads the log through methods that take the same mutex.
 */
#pragma once

// The reward platform played on this machine's loopback for the link's tests: the four routes
// of its game back-end, answers a test can replace while it runs, and every request seen.

#include "support/LocalHttpServer.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace hamfall::testing {

class StamoraPlatform {
public:
    enum Route { Connection, Poll, Achievements, Collect };
    using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

    /// One request as the platform received it.
    struct Seen {
        Route route;
        std::string method, path, query, accept, contentType, body;
        bool hasToken = false;
        std::string token;
        double at = 0;  // the test's clock (`stamp`) when it came
    };

    static constexpr const char* kApi = "/gameservices/userbackend/api";
    static constexpr const char* kUserCode = "UC-4242";
    static constexpr const char* kAppLink = "https://app.stamora.test/connect/AB12CD";
    static constexpr const char* kConnectionToken = "conn-Tk-93f1";
    static constexpr const char* kDirectToken = "direct-Tk-5e77";

    /// The QR image the default connection answer carries: PNG bytes, NULs included.
    static std::string QrBytes() { return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(3000, 'q'); }

    /// A connection answer with the five headers (TTL and interval as given).
    static void Connected(httplib::Response& res, const std::string& ttl = "120", const std::string& interval = "5") {
        res.set_header("X-ST-CONN-USER-CODE", kUserCode);
        res.set_header("X-ST-CONN-APP-LINK", kAppLink);
        res.set_header("X-ST-CONN-TOKEN", kConnectionToken);
        res.set_header("X-ST-CONN-TOKEN-TTL", ttl);
        res.set_header("X-ST-CONN-POLL-INTERVAL", interval);
        // The body is 16 + 3000 = 3016 bytes; passed as a std::string it keeps its length, where a
        // C string would end at the first NUL.
        res.set_content(QrBytes(), "image/png");
    }

    StamoraPlatform() {
        answers[Connection] = [](const httplib::Request&, httplib::Response& res) { Connected(res); };
        // The first poll already yields the token, so a test of waiting or refusal must Set
        // another answer.
        answers[Poll] = [](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                std::string(R"({"token":")") + kDirectToken + R"(","username":"runner","nickname":"Runny"})",
                "application/json");
        };
        answers[Achievements] = [](const httplib::Request&, httplib::Response& res) {
            res.set_content("[]", "application/json");
        };
        // Leaving the response untouched makes httplib send 200 with an empty body.
        answers[Collect] = [](const httplib::Request&, httplib::Response&) {};
        const std::string api = kApi;
        Add(Connection, "POST", api + R"(/game-direct/vendors/[^/]+/products/[^/]+/qr-code)");
        Add(Poll, "POST", api + R"(/game-direct/products/[^/]+/token)");
        Add(Achievements, "GET", api + R"(/game-direct/products/[^/]+/achievements)");
        // Uses .+ where the other patterns use [^/]+, because an id sent as a%2Fb is a/b by now
        // and must still match.
        Add(Collect, "PUT", api + R"(/game-direct/products/[^/]+/achievements/.+/collect)");  // the id arrives decoded
        // Where a redirect would lead: it must never be reached.
        local.server.Get("/elsewhere", [this](const httplib::Request&, httplib::Response&) {
            std::lock_guard lock(mutex);
            ++elsewhereHits;
        });
        // Both methods are caught because a redirected POST may be repeated as a POST (307, 308)
        // or turned into a GET (303).
        local.server.Post("/elsewhere", [this](const httplib::Request&, httplib::Response&) {
            std::lock_guard lock(mutex);
            ++elsewhereHits;
        });
        local.Start();
    }

    std::string Base() const { return local.Url(kApi); }
    std::string Url(const std::string& path) const { return local.Url(path); }

    // Counts from the next request recorded; one already past the handler's lock finishes with the
    // answer it copied.
    void Set(Route route, Answer answer) {
        std::lock_guard lock(mutex);
        answers[route] = std::move(answer);
    }
    // Returns a copy, so a test can walk it while the server goes on appending.
    std::vector<Seen> Requests() const {
        std::lock_guard lock(mutex);
        return seen;
    }
    int Count(Route route) const {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const auto& s : seen) n += s.route == route;
        return n;
    }
    int ElsewhereHits() const {
        std::lock_guard lock(mutex);
        return elsewhereHits;
    }

    /// Stamps each request's `at`; read on the server's thread.
    std::function<double()> stamp;

private:
    void Add(Route route, const std::string& method, const std::string& pattern) {
        auto handle = [this, route](const httplib::Request& req, httplib::Response& res) {
            Answer answer;
            {
                std::lock_guard lock(mutex);
                Seen s;
                s.route = route;
                s.method = req.method;
                s.path = req.path;
                s.accept = req.get_header_value("Accept");
                s.contentType = req.get_header_value("Content-Type");
                s.body = req.body;
                // Rebuilt from httplib's decoded multimap, so it is ordered by name, not as sent:
                // ?b=2&a=1 is kept as a=1&b=2.
                for (const auto& [k, v] : req.params) s.query += (s.query.empty() ? "" : "&") + k + "=" + v;
                // Tells a missing header from an empty one, since both leave `token` empty.
                s.hasToken = req.has_header("X-ST-DIRECT-TOKEN");
                s.token = req.get_header_value("X-ST-DIRECT-TOKEN");
                // Runs with the mutex held, so `stamp` must not call Set, Requests, Count or
                // ElsewhereHits: the mutex is not recursive and would deadlock.
                s.at = stamp ? stamp() : 0;
                seen.push_back(std::move(s));
                answer = answers[route];
            }
            // Outside the lock, so a slow answer doesn't block the test's calls and an answer may
            // itself call Set or Count.
            answer(req, res);
        };
        if (method == "POST") local.server.Post(pattern, handle);
        if (method == "GET") local.server.Get(pattern, handle);
        if (method == "PUT") local.server.Put(pattern, handle);
    }

    mutable std::mutex mutex;
    std::map<Route, Answer> answers;
    std::vector<Seen> seen;
    int elsewhereHits = 0;

public:
    // Declared last and so destroyed first, while the mutex, answers and log that its handlers
    // reach through `this` still exist.
    LocalHttpServer local;
};

}  // namespace hamfall::testing
