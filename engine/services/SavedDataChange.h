#pragma once
#include <string>
#include <vector>

namespace kw {

enum class SavedDataChangeReason { ServerChange, InitialSyncChange, QuotaViolationChange, AccountChange };

// "ServerChange", "InitialSyncChange", "QuotaViolationChange", "AccountChange".
const char* SavedDataChangeReasonName(SavedDataChangeReason reason);

// What the "saved data changed externally" event carries.
struct SavedDataChange {
    SavedDataChangeReason reason = SavedDataChangeReason::ServerChange;
    std::vector<std::string> changedKeys;
};

}  // namespace kw
