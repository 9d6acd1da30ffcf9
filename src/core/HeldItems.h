#pragma once
#include "dunmoor/friend.pb.h"

namespace kindwater {

// A part of the game on the root that holds some of the account's items outside it for a
// while (the stack in the pointer). They are still the player's: a save writes them back.
class HeldItems {
public:
    virtual ~HeldItems() = default;
    // True while anything is held.
    virtual bool HoldsItems() const = 0;
    // Adds what is held back into account, a copy of the live account.
    virtual void PutBackInto(RpcData::Account& account) const = 0;
};

}  // namespace kindwater
