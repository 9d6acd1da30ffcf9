/*
 * Records ids in the live account's owned and seen-map lists, and answers membership for whichever
 * account it is given. The writers do nothing when there is no game root or no account, and they
 * share one helper that keeps the lists free of repeats.
 */
#include "src/gameplay/CreatureBook.h"

#include <algorithm>

#include "dunmoor/friend.pb.h"
#include "src/core/GameBase.h"

namespace kindwater {
namespace {

RpcData::Account* Live() {
    GameBase* root = GameBase::Instance();
    return root ? root->Account.get() : nullptr;
}

template <class List>
bool Has(const List& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

template <class List>
void Add(List& list, const std::string& id) {
    // The search before adding makes repeated calls harmless: a bag of a, b, a adds a and b once.
    if (!id.empty() && !Has(list, id)) list.Add()->assign(id);
}

}  // namespace

void CreatureBook::Own(const std::string& itemId) {
    if (RpcData::Account* a = Live()) Add(*a->mutable_owned(), itemId);
}

void CreatureBook::SeeMap(const std::string& mapId) {
    if (RpcData::Account* a = Live()) Add(*a->mutable_mapsseen(), mapId);
}

void CreatureBook::CountBag() {
    RpcData::Account* a = Live();
    if (!a) return;
    for (const RpcData::Item& item : a->items()) Add(*a->mutable_owned(), item.id());
}

bool CreatureBook::Owned(const RpcData::Account& account, const std::string& itemId) {
    return Has(account.owned(), itemId);
}

bool CreatureBook::Seen(const RpcData::Account& account, const std::string& mapId) {
    return Has(account.mapsseen(), mapId);
}

}  // namespace kindwater
