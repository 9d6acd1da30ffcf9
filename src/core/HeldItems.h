#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dunmoor/friend.pb.h"

namespace kindwater {

// A part of the game that holds some of the account's items or merits outside it for a while
// (the stack in the pointer, icons on their way). They are still the player's: a save writes
// them back.
class HeldItems {
public:
    HeldItems();
    HeldItems(const HeldItems&);
    HeldItems& operator=(const HeldItems&) = default;
    virtual ~HeldItems();
    // True while anything is held.
    virtual bool HoldsItems() const = 0;
    // Adds what is held back into account, a copy of the live account.
    virtual void PutBackInto(RpcData::Account& account) const = 0;
    // What is held, for the save's log line ("3 held creatures"); empty when nothing is.
    virtual std::string Describe() const { return {}; }
    // The holder's own count of what it holds, apart from how it writes them back: the save's
    // log line says what the player owns by it, so a check can hold the save to it.
    virtual int64_t CreaturesHeld() const { return 0; }
    virtual int64_t MeritsHeld() const { return 0; }

    // Every holder alive, in the order they were made: the save asks them every second, so
    // they are listed as they come and go rather than searched for in the scene.
    static const std::vector<HeldItems*>& All();
};

}  // namespace kindwater
