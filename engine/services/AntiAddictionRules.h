#pragma once
#include <cstdint>

#include "engine/core/DateTime.h"

namespace kw {

// The play-time rules of the anti-addiction kit: adults play freely; a minor (under 18) plays
// only from 20:00 to 21:00 on Fridays, Saturdays, Sundays and public holidays.
class AntiAddictionRules {
public:
    static constexpr int AdultAge = 18;
    static constexpr int MinorHour = 20;  // the hour a minor may play, 20:00 to 21:00

    // Whole years from birth to the day of now.
    static int AgeOn(const DateTime& birth, const DateTime& now);
    static bool IsAdult(const DateTime& birth, const DateTime& now) { return AgeOn(birth, now) >= AdultAge; }
    // A public holiday of the kit's table (mainland China, the years it lists).
    static bool IsHoliday(int year, int month, int day);
    // Whether a minor may play at this moment.
    static bool MinorMayPlayAt(const DateTime& now);
    // Seconds a minor has left at this moment (0 outside the hour).
    static int64_t MinorSecondsLeft(const DateTime& now);
};

}  // namespace kw
