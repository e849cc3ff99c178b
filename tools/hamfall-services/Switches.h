#pragma once

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace hamfall::services {

/// What a switched endpoint does to the body of a good answer.
enum class BrokenBody { None, Truncated, NotJson };

/// The trial switches of one endpoint. A status of 0 answers normally.
struct Switch {
    int status = 0;
    int delayMs = 0;
    BrokenBody brokenBody = BrokenBody::None;
};

/// The trial switches of every endpoint, shared by the command line, the control endpoint and
/// the request handlers (which run on the server's worker threads).
class Switches {
public:
    explicit Switches(std::vector<std::string> endpoints);

    const std::vector<std::string>& Endpoints() const { return endpoints; }
    bool Knows(const std::string& endpoint) const;

    Switch Get(const std::string& endpoint) const;
    void Set(const std::string& endpoint, const Switch& value);
    void ResetAll();

    /// Applies a control request's members ("status", "delay_ms", "broken_body"; the others
    /// keep their values). Returns an error text, empty when applied.
    std::string Apply(const std::string& endpoint, const nlohmann::json& change);
    nlohmann::json ToJson() const;

    /// Waits out a delay switch; returns early once Stop() was called, so quitting never waits
    /// on a delayed answer.
    void Wait(int delayMs);
    void Stop();

    static std::optional<BrokenBody> ParseBrokenBody(const std::string& text);
    static std::string BrokenBodyName(BrokenBody kind);
    /// The status codes a switch may answer with.
    static bool ValidStatus(int status) { return status == 0 || (status >= 100 && status <= 599); }
    static constexpr int maxDelayMs = 600000;

private:
    std::vector<std::string> endpoints;
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::map<std::string, Switch> values;
};

}  // namespace hamfall::services
