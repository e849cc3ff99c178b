#pragma once

#include "util/TimeSpan.h"

#include <compare>
#include <cstdint>

namespace hamfall {

/// A moment as ticks of 100 ns since midnight, 1 January of year 1 (proleptic Gregorian
/// calendar, no time zone): the form in which saved dates are kept.
class DateTime {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    /// Ticks of 1970-01-01 00:00:00, where the system clock counts from.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks) : ticks(ticks) {}
    /// A calendar date and time of day. A day past the month's end runs on into the next month;
    /// a month outside 1–12 logs an error and gives the zero date.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    /// Now by the system clock, in UTC.
    static DateTime Now();

    constexpr std::int64_t Ticks() const { return ticks; }
    /// Hour, minute and second of the day.
    int Hour() const;
    int Minute() const;
    int Second() const;

    constexpr DateTime operator+(TimeSpan span) const { return DateTime(ticks + span.count()); }
    constexpr DateTime operator-(TimeSpan span) const { return DateTime(ticks - span.count()); }
    constexpr TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks - other.ticks); }
    constexpr auto operator<=>(const DateTime&) const = default;

private:
    /// Ticks since midnight of the same day.
    std::int64_t TimeOfDay() const;

    std::int64_t ticks = 0;
};

}  // namespace hamfall
