#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hamfall {

/// Where the game reports its named events. Each event is written to the log as
/// "Analytics event: <name>" (with its parameters), so headless runs show them, and, once a file
/// is open, as one JSON line in the analytics file of the data folder.
class Analytics {
public:
    /// Parameter names and values, sent in this order.
    using Params = std::vector<std::pair<std::string, std::string>>;
    /// Sends one event to the analytics service.
    using Sink = std::function<void(const std::string& eventName, const Params& params)>;

    /// A service plugged in instead of the log and the file (tests); empty: log and file.
    static Sink& CurrentSink();

    /// Appends every later event to `path` (see AnalyticsFile). False, with one warning, when it
    /// cannot be written; events then go to the log only.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    static constexpr const char* kFileName = "analytics.jsonl";

    static void Log(const std::string& eventName);
    static void Log(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
    static void Log(const std::string& eventName, const Params& eventParams);
    /// Sends `eventName` with "last_event" = the name of the last event sent; that name stays.
    static void LogWithLastEvent(const std::string& eventName);
    /// The older service's calls, kept for its callers; they send nothing.
    static void LogFlurry(const std::string& eventName, const std::string& paramName0, const std::string& paramValue0,
                          const std::string& paramName1, const std::string& paramValue1);
    static void LogFlurry(const std::string& eventName, const Params& eventParams);

    /// The stored gender for the older service, under "FlurryGender"; empty when absent.
    static std::string FlurryGender();
    static void SetFlurryGender(const std::string& gender);

    /// The name of the last event sent through Log; empty at start.
    static const std::string& LastEventName() { return lastEventName; }
    /// No service, no file and no last event, as at start.
    static void Reset();

    /// One event as its line in the file: wall time, the game's run time in seconds, the name and
    /// the parameters as an object in their order. Text that is not UTF-8 is replaced, not fatal.
    static std::string JsonLine(std::chrono::system_clock::time_point wallTime, double runTime,
                                const std::string& eventName, const Params& params);
    /// `time` as ISO-8601 UTC with milliseconds, e.g. "2027-01-02T22:52:09.045Z".
    static std::string IsoTime(std::chrono::system_clock::time_point time);

private:
    static void Send(const std::string& eventName, const Params& params);
    static inline std::string lastEventName;
};

}  // namespace hamfall
