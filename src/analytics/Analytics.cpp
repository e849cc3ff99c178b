#include "analytics/Analytics.h"

#include "engine/Log.h"

namespace hamfall {

Analytics::Sink& Analytics::CurrentSink() {
    static Sink sink;
    return sink;
}

void Analytics::Send(const std::string& eventName, const Params& params) {
    if (const Sink& sink = CurrentSink()) {
        sink(eventName, params);
        return;
    }
    std::string line = "Analytics event: " + eventName;
    for (const auto& [name, value] : params) line += " " + name + "=" + value;
    engine::Log::Info(line);
}

void Analytics::Log(const std::string& eventName) { Log(eventName, Params{}); }

void Analytics::Log(const std::string& eventName, const std::string& paramName, const std::string& paramValue) {
    Log(eventName, Params{{paramName, paramValue}});
}

void Analytics::Log(const std::string& eventName, const Params& eventParams) {
    Send(eventName, eventParams);
    lastEventName = eventName;
}

void Analytics::Reset() {
    CurrentSink() = nullptr;
    lastEventName.clear();
}

void Analytics::LogWithLastEvent(const std::string& eventName) { Send(eventName, {{"last_event", lastEventName}}); }

}  // namespace hamfall
