/*
 * Converts between calendar dates, the system clock and a single count of ticks. Building a date
 * sums whole days and seconds onto the Unix epoch's ticks; reading the clock parts takes the
 * remainder within a day and divides it.
 */
#include "util/DateTime.h"

#include "engine/Format.h"
#include "engine/Log.h"

#include <chrono>

namespace hamfall {

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
    if (month < 1 || month > 12) {
        engine::Log::Error(engine::Format("{0} is not a month of the year!", month));
        // Leaves ticks at its initial 0.
        return;
    }
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{1}};
    // Counting from the 1st lets any day number carry over: 31 February 2023 is 1 February plus 30
    // days, 3 March.
    const std::int64_t days = sys_days{date}.time_since_epoch().count() + (day - 1);
    const std::int64_t seconds = (static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second;
    ticks = kUnixEpochTicks + days * kTicksPerDay + seconds * kTicksPerSecond;
}

DateTime DateTime::Now() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return DateTime(kUnixEpochTicks + std::chrono::duration_cast<TimeSpan>(sinceEpoch).count());
}

std::int64_t DateTime::TimeOfDay() const {
    // Floored, so that a moment before year 1 still has a time of day in range.
    const std::int64_t r = ticks % kTicksPerDay;
    // C++ remainders follow the dividend's sign: ticks of -1 give -1 here, corrected to the day's
    // last tick, 23:59:59.
    return r < 0 ? r + kTicksPerDay : r;
}

int DateTime::Hour() const { return static_cast<int>(TimeOfDay() / (3600 * kTicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>(TimeOfDay() / (60 * kTicksPerSecond) % 60); }
int DateTime::Second() const { return static_cast<int>(TimeOfDay() / kTicksPerSecond % 60); }

}  // namespace hamfall
