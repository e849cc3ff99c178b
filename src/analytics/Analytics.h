#pragma once

#include <functional>
#include <map>
#include <string>

namespace hamfall {

/// Where the game reports its named events. Without a service plugged in, each event is written
/// to the log as "Analytics event: <name>" (with its parameters), so headless runs show them.
class Analytics {
public:
    using Params = std::map<std::string, std::string>;
    /// Sends one event to the analytics service.
    using Sink = std::function<void(const std::string& eventName, const Params& params)>;

    /// The service in use; empty writes to the log.
    static Sink& CurrentSink();

    static void Log(const std::string& eventName);
    static void Log(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
    static void Log(const std::string& eventName, const Params& eventParams);
    /// Sends `eventName` with "last_event" = the name of the last event sent; that name stays.
    static void LogWithLastEvent(const std::string& eventName);

    /// The name of the last event sent through Log; empty at start.
    static const std::string& LastEventName() { return lastEventName; }
    /// No service and no last event, as at start.
    static void Reset();

private:
    static void Send(const std::string& eventName, const Params& params);
    static inline std::string lastEventName;
};

}  // namespace hamfall
