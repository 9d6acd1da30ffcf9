#pragma once
#include <functional>
#include <memory>
#include <string>

#include "dunmoor/friend.pb.h"
#include "engine/core/Routine.h"
#include "engine/services/CloudSaveRecord.h"

namespace kindwater {

// Bringing the cloud's save onto this machine: its file is fetched into "/Saves/cloud.dat",
// decoded and checked, shown beside the save in play, and on the player's yes the save in play
// is kept as a dated file and the game goes on with the cloud's account.
class CloudRestore {
public:
    enum class Outcome { Restored, Declined, Damaged, Failed };
    using Done = std::function<void(Outcome, const std::string& why)>;

    // The whole way, asking the player in a confirmation; done hears how it ended.
    static kw::Routine Download(kw::CloudSaveRecord record, Done done);

    // The account in "/Saves/cloud.dat", or null (with the reason) when it does not decode or
    // fails its check.
    static std::unique_ptr<RpcData::Account> ReadDownloaded(std::string* why = nullptr);
    // The two saves side by side: title, merits, power and time saved of each.
    static std::string Describe(const RpcData::Account& account);
    // Keeps the save in play as a dated file, then plays on with "/Saves/cloud.dat" through the
    // normal load; false (nothing changed) when either step cannot be done.
    static bool Restore();
};

}  // namespace kindwater
