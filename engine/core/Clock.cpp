/*
 * Gives the local calendar time, from a replacement function when one is set and from the system
 * clock otherwise; an empty function, as ResetSource leaves behind, means the system clock.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace kw {
namespace {
std::function<DateTime()>& Source() {
    static std::function<DateTime()> s;
    return s;
}
DateTime FromTm(const std::tm& t, int ms) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ms};
}
}  // namespace

DateTime Clock::Now() {
    if (Source()) return Source()();
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    // Before 1970 the remainder is negative, so -250 becomes 750 and stays within 0 to 999.
    return FromTm(local, ms < 0 ? ms + 1000 : ms);
}

void Clock::SetSource(std::function<DateTime()> source) { Source() = std::move(source); }
void Clock::ResetSource() { Source() = nullptr; }

}  // namespace kw
