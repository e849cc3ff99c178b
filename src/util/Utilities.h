#pragma once

#include "engine/Random.h"
#include "util/Bounds.h"
#include "util/DateTime.h"
#include "util/TimeSpan.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Camera;
}  // namespace engine

namespace hamfall {

/// Small helpers shared by the game: chances and random picks (all drawn from engine::Random,
/// so tests script them), camera bounds, and times kept in the preference store.
class Utilities {
public:
    Utilities() = delete;

    /// True with probability `chance` (0 to 1); ≤ 0 and ≥ 1 decide without a draw.
    static bool Chance(float chance);
    /// True when a draw of 0..1000 (both included) is ≤ `chancePerMille`; ≤ 0 and ≥ 1000
    /// decide without a draw. So 1 per mille is true 2 times in 1001.
    static bool Chance(int chancePerMille);

    /// An index drawn in proportion to the weights; -1 for an empty list.
    static int Random(const std::vector<float>& weights);
    /// A uniformly drawn item; T{} for an empty list. (A list of floats picks an index by
    /// weight instead: see above.)
    template <class T>
    static T Random(const std::vector<T>& items);
    /// An item drawn in proportion to its weight; T{} for an empty list.
    template <class T>
    static T Random(const std::vector<std::pair<T, float>>& items);

    /// The box an orthographic camera sees, from its near to its far plane.
    static Bounds GetCameraOrthographicBounds(const engine::Camera& camera);

    /// Times as saved: the decimal text of their ticks (1.5 s → "15000000").
    static std::string TimeToString(TimeSpan span);
    static std::string TimeToString(DateTime moment);
    /// Text that is not a decimal number of ticks logs an error and gives zero.
    static TimeSpan StringToTimeSpan(std::string_view text);
    static DateTime StringToDateTime(std::string_view text);

    /// Store a value and save the preferences at once.
    static void SetPlayerPref(const std::string& key, TimeSpan value);
    static void SetPlayerPref(const std::string& key, DateTime value);
    static void SetPlayerPref(const std::string& key, bool value);
    /// A text would silently become a bool; texts go through engine::PlayerPrefs::SetString.
    static void SetPlayerPref(const std::string& key, const char* value) = delete;

    static TimeSpan GetPlayerPrefTimeSpan(const std::string& key, const std::string& defaultText);
    static TimeSpan GetPlayerPrefTimeSpan(const std::string& key, TimeSpan defaultValue);
    static DateTime GetPlayerPrefDateTime(const std::string& key, const std::string& defaultText);
    static DateTime GetPlayerPrefDateTime(const std::string& key, DateTime defaultValue);
    /// True exactly when the int under `key` (or the default as 1/0) is 1.
    static bool GetPlayerPrefBool(const std::string& key, bool defaultValue);

    /// "HH:MM:SS": the time of day.
    static std::string FormatTime(DateTime moment);
    /// "HH:MM:SS" with the hours counted in full (days included) and capped at 99, for the
    /// countdowns on screen; a negative span shows as "00:00:00".
    static std::string FormatTime(TimeSpan span);

private:
    /// The weighted walk shared by both weighted picks: the index of the item at which the
    /// running sum of weights first reaches the draw, or -1.
    template <class WeightOf>
    static int WeightedIndex(std::size_t count, WeightOf weightOf);
};

template <class WeightOf>
int Utilities::WeightedIndex(std::size_t count, WeightOf weightOf) {
    float sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += weightOf(i);
    // Drawn even for an empty list, so a list's emptiness doesn't shift later draws.
    const float r = engine::Random::Range(0.0f, sum);
    float running = 0;
    for (std::size_t i = 0; i < count; ++i) {
        running += weightOf(i);
        if (r <= running) return static_cast<int>(i);
    }
    return -1;
}

template <class T>
T Utilities::Random(const std::vector<T>& items) {
    const float r = engine::Random::Range(0.0f, static_cast<float>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i)
        if (r <= static_cast<float>(i + 1)) return items[i];
    return T{};
}

template <class T>
T Utilities::Random(const std::vector<std::pair<T, float>>& items) {
    const int i = WeightedIndex(items.size(), [&](std::size_t k) { return items[k].second; });
    return i < 0 ? T{} : items[static_cast<std::size_t>(i)].first;
}

}  // namespace hamfall
