#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dunmoor/friend.pb.h"
#include "src/gameplay/Buff.h"

namespace kindwater {

class Battle;
class CommonGroup;

// Granting, listing, restoring and expiring the live buffs of Battle, and what they do to the
// merit of a release. The main window owns the buff group and hands it in.
class BuffSystem {
public:
    // Grants the buff, or sets a live one back to its full duration (durations do not add up).
    // A new buff gets a slot in group when one is given. Nothing for an id without a BuffCfg row.
    static std::shared_ptr<Buff> AddBuff(Battle& battle, CommonGroup* group, const std::string& id);
    // The first live buff with the id, or nothing.
    static std::shared_ptr<Buff> FindBuff(const Battle& battle, const std::string& id);
    // Rebuilds every slot of group from the live list, in its order.
    static void FreshBuff(Battle& battle, CommonGroup& group);

    // Turns the account's saved buffs back into live ones with their saved seconds, in the
    // order they were gained.
    // An id the tables no longer know is dropped from the account with a warning.
    static void RestoreBuffs(Battle& battle, CommonGroup* group, RpcData::Account& account);

    // The merit one released item earns after the live buffs, compounded in list order.
    static int32_t ApplyBuffs(int32_t merit, const std::string& species, const std::string& mapId,
                              const std::vector<std::shared_ptr<Buff>>& buffs);

    // The tick's share: a buff's new time is shown on its slot and an open detail window; an
    // expired buff leaves group (when given) and closes a detail window showing it.
    static void ShowTime(Buff& buff);
    static void Expire(Buff& buff, CommonGroup* group);
};

}  // namespace kindwater
