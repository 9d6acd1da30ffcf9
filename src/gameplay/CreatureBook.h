#pragma once
#include <string>

namespace RpcData {
class Account;
}

namespace kindwater {

// What the creature book knows, kept in the live account: every creature that has been in the
// bag and every map that has been shown. Each id is listed once, in the order it came.
class CreatureBook {
public:
    static void Own(const std::string& itemId);
    static void SeeMap(const std::string& mapId);
    // Counts what the account holds now: its bag. A save from before the book starts from it.
    static void CountBag();

    static bool Owned(const RpcData::Account& account, const std::string& itemId);
    static bool Seen(const RpcData::Account& account, const std::string& mapId);
};

}  // namespace kindwater
