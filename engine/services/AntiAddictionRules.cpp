/*
 * Works out a player's age and a minor's remaining play time from the dates passed in, without
 * reading a clock. The seconds left rest on the same yes-or-no test as the permission to play, so
 * the two agree on when play ends.
 */
#include "engine/services/AntiAddictionRules.h"

#include <algorithm>
#include <iterator>

namespace kw {
namespace {

// The days off of the State Council's yearly notice (weekends are allowed anyway). A year not
// listed has only its weekends.
struct Span {
    int year, month, firstDay, lastDay;
};
// Only days are compared within a row, so a holiday crossing a month end needs two rows.
constexpr Span kHolidays[] = {
    {2025, 1, 1, 1},   {2025, 1, 28, 31}, {2025, 2, 1, 4},   {2025, 4, 4, 6},   {2025, 5, 1, 5},
    {2025, 5, 31, 31}, {2025, 6, 1, 2},   {2025, 10, 1, 8},  {2026, 1, 1, 3},   {2026, 2, 15, 23},
    {2026, 4, 4, 6},   {2026, 5, 1, 5},   {2026, 6, 19, 21}, {2026, 9, 25, 27}, {2026, 10, 1, 7},
    {2027, 1, 1, 3},
};

}  // namespace

int AntiAddictionRules::AgeOn(const DateTime& birth, const DateTime& now) {
    int age = now.year - birth.year;
    // Born 2007-06-15, on 2025-06-14: 18 less 1 gives 17.
    if (now.month < birth.month || (now.month == birth.month && now.day < birth.day)) --age;
    return std::max(0, age);
}

bool AntiAddictionRules::IsHoliday(int year, int month, int day) {
    return std::any_of(std::begin(kHolidays), std::end(kHolidays), [&](const Span& s) {
        return s.year == year && s.month == month && day >= s.firstDay && day <= s.lastDay;
    });
}

bool AntiAddictionRules::MinorMayPlayAt(const DateTime& now) {
    if (now.hour != MinorHour) return false;
    const int dow = now.DayOfWeek();  // 0 Sunday .. 6 Saturday
    return dow == 0 || dow == 5 || dow == 6 || IsHoliday(now.year, now.month, now.day);
}

int64_t AntiAddictionRules::MinorSecondsLeft(const DateTime& now) {
    if (!MinorMayPlayAt(now)) return 0;
    // At 20:59:30 this is 3600 - 3570 = 30.
    return 3600 - (now.minute * 60 + now.second);
}

}  // namespace kw
