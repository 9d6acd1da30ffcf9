#pragma once
#include <cstdint>
#include <string>

namespace kw {

// A plain calendar time (proleptic Gregorian), without a time zone.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;

    // Milliseconds from 1970-01-01 00:00:00 to this calendar time, both taken as plain times.
    int64_t ToEpochMilliseconds() const;
    static DateTime FromEpochMilliseconds(int64_t ms);
    DateTime AddMilliseconds(int64_t ms) const { return FromEpochMilliseconds(ToEpochMilliseconds() + ms); }
    DateTime AddSeconds(double s) const { return AddMilliseconds(static_cast<int64_t>(s * 1000.0)); }
    // 0 Sunday .. 6 Saturday.
    int DayOfWeek() const;
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    bool IsValid() const;
    // "YYYY-MM-DD HH:MM:SS".
    std::string ToString() const;
    auto operator<=>(const DateTime&) const = default;
};

}  // namespace kw
