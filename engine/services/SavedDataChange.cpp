/*
 * Gives each change reason its fixed text, as a string literal that callers need not free.
 */
#include "engine/services/SavedDataChange.h"

namespace kw {

const char* SavedDataChangeReasonName(SavedDataChangeReason reason) {
    switch (reason) {
        case SavedDataChangeReason::ServerChange: return "ServerChange";
        case SavedDataChangeReason::InitialSyncChange: return "InitialSyncChange";
        case SavedDataChangeReason::QuotaViolationChange: return "QuotaViolationChange";
        case SavedDataChangeReason::AccountChange: return "AccountChange";
    }
    // Reached only by a value outside the enum.
    return "ServerChange";
}

}  // namespace kw
