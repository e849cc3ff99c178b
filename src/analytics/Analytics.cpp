/*
 * Reports named events, either to a plugged-in sink or to the log and, while it is open, the
 * analytics file. The Log overloads end in one that sends and then remembers the name;
 * LogWithLastEvent sends that name along without replacing it. The sink, the file and the last
 * name are shared static state, which Reset clears. The LogFlurry calls do nothing, while the
 * gender is kept in PlayerPrefs.
 */
#include "analytics/Analytics.h"

#include "analytics/AnalyticsFile.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <ctime>

namespace hamfall {

namespace {

constexpr const char* kFlurryGenderKey = "FlurryGender";

AnalyticsFile& File() {
    static AnalyticsFile file;
    return file;
}

}  // namespace

Analytics::Sink& Analytics::CurrentSink() {
    static Sink sink;
    return sink;
}

bool Analytics::OpenFile(const std::string& path) { return File().Open(path); }

void Analytics::CloseFile() { File().Close(); }

std::string Analytics::IsoTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto ms = floor<milliseconds>(time.time_since_epoch()).count();
    // Rounds down for times before 1970 too: -1 ms gives second (-1 - 999) / 1000 = -1 and 999 ms,
    // thus 23:59:59.999, where plain division would give second 0 and -1 ms.
    const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    const int millis = static_cast<int>(ms - static_cast<long long>(seconds) * 1000);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", millis);
    return text;
}

// Indent -1 writes no line breaks and JSON escapes those inside values, so one event stays on one
// line whatever its text.
std::string Analytics::JsonLine(std::chrono::system_clock::time_point wallTime, double runTime,
                                const std::string& eventName, const Params& params) {
    // Starts as an object so that an event without parameters gives {} and not null. A repeated
    // name keeps its first place and takes the last value.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [name, value] : params) parameters[name] = value;
    nlohmann::ordered_json line;
    line["time"] = IsoTime(wallTime);
    // Milliseconds are all the clock is good for; more digits would only be float noise.
    line["runTime"] = std::round(runTime * 1000.0) / 1000.0;
    line["name"] = eventName;
    line["params"] = std::move(parameters);
    // Parameter values come from outside (names of things, player text): bytes that are not
    // UTF-8 become U+FFFD instead of throwing out of the game.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Analytics::Send(const std::string& eventName, const Params& params) {
    // A set sink takes the event alone: neither the log nor the file sees it.
    if (const Sink& sink = CurrentSink()) {
        sink(eventName, params);
        return;
    }
    std::string line = "Analytics event: " + eventName;
    for (const auto& [name, value] : params) line += " " + name + "=" + value;
    engine::Log::Info(line);
    AnalyticsFile& file = File();
    if (file.IsOpen())
        file.Append(JsonLine(std::chrono::system_clock::now(), engine::Time::State().unscaledTime, eventName, params));
}

void Analytics::Log(const std::string& eventName) { Log(eventName, Params{}); }

void Analytics::Log(const std::string& eventName, const std::string& paramName, const std::string& paramValue) {
    Log(eventName, Params{{paramName, paramValue}});
}

void Analytics::Log(const std::string& eventName, const Params& eventParams) {
    Send(eventName, eventParams);
    // Set after Send, so a sink that reads LastEventName still gets the event before this one.
    lastEventName = eventName;
}

// Calls Send and not Log, which would overwrite the name: after Log("start"), repeated calls all
// carry last_event=start.
void Analytics::LogWithLastEvent(const std::string& eventName) { Send(eventName, {{"last_event", lastEventName}}); }

void Analytics::LogFlurry(const std::string&, const std::string&, const std::string&, const std::string&,
                          const std::string&) {}

void Analytics::LogFlurry(const std::string&, const Params&) {}

std::string Analytics::FlurryGender() { return engine::PlayerPrefs::GetString(kFlurryGenderKey); }

void Analytics::SetFlurryGender(const std::string& gender) { engine::PlayerPrefs::SetString(kFlurryGenderKey, gender); }

void Analytics::Reset() {
    CurrentSink() = nullptr;
    File().Close();
    lastEventName.clear();
}

}  // namespace hamfall
