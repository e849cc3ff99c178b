#include "Switches.h"

#include <algorithm>
#include <chrono>

namespace hamfall::services {

Switches::Switches(std::vector<std::string> endpointNames) : endpoints(std::move(endpointNames)) {
    for (const auto& e : endpoints) values[e] = Switch{};
}

bool Switches::Knows(const std::string& endpoint) const {
    return std::find(endpoints.begin(), endpoints.end(), endpoint) != endpoints.end();
}

Switch Switches::Get(const std::string& endpoint) const {
    std::lock_guard lock(mutex);
    auto it = values.find(endpoint);
    return it == values.end() ? Switch{} : it->second;
}

void Switches::Set(const std::string& endpoint, const Switch& value) {
    std::lock_guard lock(mutex);
    if (Knows(endpoint)) values[endpoint] = value;
}

void Switches::ResetAll() {
    std::lock_guard lock(mutex);
    for (auto& [name, value] : values) value = Switch{};
}

std::string Switches::Apply(const std::string& endpoint, const nlohmann::json& change) {
    if (!Knows(endpoint)) return "no endpoint named \"" + endpoint + "\"";
    if (!change.is_object()) return "the body is not a JSON object";
    Switch next = Get(endpoint);
    for (const auto& [member, value] : change.items()) {
        if (member == "status") {
            if (!value.is_number_integer() || !ValidStatus(value.get<int>()))
                return "\"status\" must be 0 (off) or an HTTP status from 100 to 599";
            next.status = value.get<int>();
        } else if (member == "delay_ms") {
            if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > maxDelayMs)
                return "\"delay_ms\" must be an integer from 0 to " + std::to_string(maxDelayMs);
            next.delayMs = value.get<int>();
        } else if (member == "broken_body") {
            auto kind = value.is_string() ? ParseBrokenBody(value.get<std::string>()) : std::nullopt;
            if (!kind) return "\"broken_body\" must be \"none\", \"truncated\" or \"not-json\"";
            next.brokenBody = *kind;
        } else {
            return "unknown member \"" + member + "\" (status, delay_ms, broken_body)";
        }
    }
    Set(endpoint, next);
    return {};
}

nlohmann::json Switches::ToJson() const {
    std::lock_guard lock(mutex);
    nlohmann::json all = nlohmann::json::object();
    for (const auto& [name, value] : values) {
        all[name] = {
            {"status", value.status}, {"delay_ms", value.delayMs}, {"broken_body", BrokenBodyName(value.brokenBody)}};
    }
    return all;
}

void Switches::Wait(int delayMs) {
    if (delayMs <= 0) return;
    std::unique_lock lock(mutex);
    stopped.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return stopping; });
}

void Switches::Stop() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    stopped.notify_all();
}

std::optional<BrokenBody> Switches::ParseBrokenBody(const std::string& text) {
    if (text == "none") return BrokenBody::None;
    if (text == "truncated") return BrokenBody::Truncated;
    if (text == "not-json") return BrokenBody::NotJson;
    return std::nullopt;
}

std::string Switches::BrokenBodyName(BrokenBody kind) {
    switch (kind) {
        case BrokenBody::Truncated:
            return "truncated";
        case BrokenBody::NotJson:
            return "not-json";
        case BrokenBody::None:
            break;
    }
    return "none";
}

}  // namespace hamfall::services
