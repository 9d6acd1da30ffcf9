/*
 * Holds what has been granted but has not landed: a stack per item id, and merit gains and losses
 * as two separate sums. AddItems fills a stack and ItemLanded drains it one by one. PutBackInto
 * adds the remainder to the account it is given and leaves its own state alone, so calling it
 * twice on one account would count everything twice.
 */
#include "src/gameplay/InFlight.h"

#include <algorithm>

#include "src/core/GameBase.h"
#include "src/gameplay/Battle.h"

namespace kindwater {

// Points into m_items, so the result is good only until the next push or erase.
InFlight::Stack* InFlight::Find(const std::string& id) {
    auto it = std::find_if(m_items.begin(), m_items.end(), [&](const Stack& s) { return s.id == id; });
    return it == m_items.end() ? nullptr : &*it;
}

const InFlight::Stack* InFlight::Find(const std::string& id) const {
    return const_cast<InFlight*>(this)->Find(id);
}

void InFlight::AddItems(const std::string& id, int32_t n) {
    if (n <= 0) return;
    // A second roll joins the first: 3 and then 2 make one stack of 5 under the first uid.
    if (Stack* s = Find(id)) {
        s->num += n;
        return;
    }
    m_items.push_back({id, n, GameBase::MakeUid()});
}

int32_t InFlight::ItemLanded(const std::string& id) {
    Stack* s = Find(id);
    if (!s) return GameBase::MakeUid();
    // Copied before the erase, which leaves s dangling.
    const int32_t uid = s->uid;
    if (--s->num <= 0) std::erase_if(m_items, [&](const Stack& e) { return e.id == id; });
    return uid;
}

int32_t InFlight::Items(const std::string& id) const {
    const Stack* s = Find(id);
    return s ? s->num : 0;
}

int32_t InFlight::ItemsInFlight() const {
    int32_t n = 0;
    for (const Stack& s : m_items) n += s.num;
    return n;
}

// Tested apart, because a gain of 5 and a loss of 5 cancel in Merits() but still belong in the
// statistics.
bool InFlight::HoldsItems() const { return !m_items.empty() || m_gained != 0 || m_lost != 0; }

void InFlight::PutBackInto(RpcData::Account& account) const {
    for (const Stack& s : m_items) {
        // The stack a landing would join: the first of this id.
        RpcData::Item* into = nullptr;
        for (RpcData::Item& item : *account.mutable_items())
            if (item.id() == s.id) {
                into = &item;
                break;
            }
        if (!into) {
            into = account.add_items();
            into->set_id(s.id);
            into->set_uid(s.uid);
            into->set_num(0);
        }
        into->set_num(into->num() + s.num);
        // The book counts it owned, as it will once it lands.
        const auto& owned = account.owned();
        if (std::find(owned.begin(), owned.end(), s.id) == owned.end()) account.add_owned(s.id);
    }
    // With 10 gained and 4 lost, the resource rises by 6, meritearned by 10 and meritlost by 4.
    if (m_gained != 0 || m_lost != 0) {
        (*account.mutable_resources())[Battle::ResType_merits] += Merits();
        account.set_meritearned(account.meritearned() + m_gained);
        account.set_meritlost(account.meritlost() + m_lost);
    }
}

std::string InFlight::Describe() const {
    std::string out;
    if (const int32_t n = ItemsInFlight()) out = std::to_string(n) + " flying creatures";
    if (m_gained != 0 || m_lost != 0)
        out += (out.empty() ? "" : ", ") + std::to_string(Merits()) + " merits on their way";
    return out;
}

}  // namespace kindwater
