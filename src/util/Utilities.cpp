/*
 * Turns times into text and back, keeps them in the preference store, and works out chances and
 * camera boxes. A time is stored as the decimal text of its ticks. The setters write that text and
 * save at once, and the getters read it back through ParseTicks. Default values are turned into
 * the same text first, so a stored value and a default take one path through the parser.
 */
#include "util/Utilities.h"

#include "engine/Camera.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Transform.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace hamfall {

namespace {

// Ticks as text, strictly: an optional minus and digits, nothing else.
std::int64_t ParseTicks(std::string_view text) {
    std::int64_t ticks = 0;
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that is no digit, so "12x" leaves ptr short of the end
    // and is refused; a number too large for 64 bits sets the error instead.
    auto [ptr, error] = std::from_chars(text.data(), end, ticks);
    if (text.empty() || error != std::errc() || ptr != end) {
        engine::Log::Error(engine::Format("\"{0}\" is not a number of ticks!", text));
        return 0;
    }
    return ticks;
}

std::string TwoDigitsEach(long long hours, long long minutes, long long seconds) {
    // Room for any three counts, though the callers keep them to two digits each.
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, seconds);
    return text;
}

}  // namespace

bool Utilities::Chance(float chance) {
    if (chance <= 0) return false;
    if (chance >= 1) return true;
    return engine::Random::Value() <= chance;
}

bool Utilities::Chance(int chancePerMille) {
    if (chancePerMille <= 0) return false;
    if (chancePerMille >= 1000) return true;
    // The upper bound 1001 is left out of the draw: 500 per mille is true for 0 to 500, which is
    // 501 of 1001 values.
    return engine::Random::Range(0, 1001) <= chancePerMille;
}

int Utilities::Random(const std::vector<float>& weights) {
    return WeightedIndex(weights.size(), [&](std::size_t i) { return weights[i]; });
}

Bounds Utilities::GetCameraOrthographicBounds(const engine::Camera& camera) {
    const engine::Vector3 position = camera.GetTransform().Position();
    const float size = camera.orthographicSize;
    const float nearPlane = camera.nearClipPlane, farPlane = camera.farClipPlane;
    // The centre comes first, then half sizes. At z = -10 with planes at 0 and 20, the centre lies
    // at z = 0 and the half depth is 10. The camera's rotation is not taken into account.
    return Bounds{
        {position.x, position.y, position.z + (nearPlane + farPlane) / 2},
        {camera.Aspect() * size, size, (farPlane - nearPlane) / 2},
    };
}

std::string Utilities::TimeToString(TimeSpan span) { return std::to_string(span.count()); }

std::string Utilities::TimeToString(DateTime moment) { return std::to_string(moment.Ticks()); }

TimeSpan Utilities::StringToTimeSpan(std::string_view text) { return TimeSpan(ParseTicks(text)); }

DateTime Utilities::StringToDateTime(std::string_view text) { return DateTime(ParseTicks(text)); }

void Utilities::SetPlayerPref(const std::string& key, TimeSpan value) {
    engine::PlayerPrefs::SetString(key, TimeToString(value));
    engine::PlayerPrefs::Save();
}

void Utilities::SetPlayerPref(const std::string& key, DateTime value) {
    engine::PlayerPrefs::SetString(key, TimeToString(value));
    engine::PlayerPrefs::Save();
}

void Utilities::SetPlayerPref(const std::string& key, bool value) {
    engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
    engine::PlayerPrefs::Save();
}

TimeSpan Utilities::GetPlayerPrefTimeSpan(const std::string& key, const std::string& defaultText) {
    return StringToTimeSpan(engine::PlayerPrefs::GetString(key, defaultText));
}

TimeSpan Utilities::GetPlayerPrefTimeSpan(const std::string& key, TimeSpan defaultValue) {
    // The default goes through text and back without loss, as ticks are whole numbers.
    return GetPlayerPrefTimeSpan(key, TimeToString(defaultValue));
}

DateTime Utilities::GetPlayerPrefDateTime(const std::string& key, const std::string& defaultText) {
    return StringToDateTime(engine::PlayerPrefs::GetString(key, defaultText));
}

DateTime Utilities::GetPlayerPrefDateTime(const std::string& key, DateTime defaultValue) {
    return GetPlayerPrefDateTime(key, TimeToString(defaultValue));
}

bool Utilities::GetPlayerPrefBool(const std::string& key, bool defaultValue) {
    return engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

std::string Utilities::FormatTime(DateTime moment) {
    return TwoDigitsEach(moment.Hour(), moment.Minute(), moment.Second());
}

std::string Utilities::FormatTime(TimeSpan span) {
    // A countdown that ran past its end shows zero rather than negative parts.
    const long long totalSeconds =
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::seconds>(span).count());
    // The cap touches the hours alone: 100 h 5 min is 360300 seconds and shows as "99:05:00".
    const long long hours = std::min<long long>(totalSeconds / 3600, 99);
    // 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds: "01:02:05".
    return TwoDigitsEach(hours, totalSeconds / 60 % 60, totalSeconds % 60);
}

}  // namespace hamfall
