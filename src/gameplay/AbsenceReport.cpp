/*
 * Joins two successive absences into one report.
 */
#include "src/gameplay/AbsenceReport.h"

namespace kindwater {

void AbsenceReport::Merge(const AbsenceReport& later) {
    // Needs the old seconds: 100, then full after 10, gives 110.
    if (!Filled() && later.Filled()) filledAfter = seconds + later.filledAfter;
    seconds += later.seconds;
    gained += later.gained;
}

}  // namespace kindwater
