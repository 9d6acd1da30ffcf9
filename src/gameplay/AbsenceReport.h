#pragma once
#include <cstdint>

namespace kindwater {

// What a time away brought in: the welcome-back window shows it. Absences that arrive while
// one is still shown are merged into it, so the player reads one report.
struct AbsenceReport {
    // A shorter absence is credited without a window.
    static constexpr int64_t kShownAfterSeconds = 60;

    int64_t seconds = 0;       // whole seconds credited
    int64_t gained = 0;        // power added, after the cap
    int64_t filledAfter = -1;  // seconds into the absence when the store was full; -1 never

    bool Worth() const { return seconds > kShownAfterSeconds; }
    bool Filled() const { return filledAfter >= 0; }
    void Merge(const AbsenceReport& later);
};

}  // namespace kindwater
