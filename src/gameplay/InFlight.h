#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dunmoor/friend.pb.h"
#include "src/core/HeldItems.h"

namespace kindwater {

// What is on its way into the account while its icons fly: the creatures of a chest roll
// flying to the bag, the merits of a release falling to the water. The account takes each one
// as its icon lands; until then a save writes them in, so a game killed mid-flight keeps what
// the roll or the release granted, and a landing moves it from here to the account, never
// counting it twice.
class InFlight : public HeldItems {
public:
    // A roll's stack leaves the chest: n creatures of this id. The uid is the one a new bag
    // stack for them takes, in the save and on landing alike.
    void AddItems(const std::string& id, int32_t n);
    // One of them lands: no longer in flight. The uid for a new stack of this id.
    int32_t ItemLanded(const std::string& id);
    int32_t Items(const std::string& id) const;
    int32_t ItemsInFlight() const;

    // A release's merits start to fall; each tip that lands takes its part off. Gains and
    // losses are kept apart, as the statistics count them.
    void AddMerits(int64_t merits) { (merits > 0 ? m_gained : m_lost) += merits > 0 ? merits : -merits; }
    void MeritLanded(int32_t merit) { (merit > 0 ? m_gained : m_lost) -= merit > 0 ? merit : -merit; }
    int64_t Merits() const { return m_gained - m_lost; }

    bool HoldsItems() const override;
    // The creatures join their stack in account (a new stack last when there is none), the
    // merits its total and its merit statistics.
    void PutBackInto(RpcData::Account& account) const override;
    std::string Describe() const override;
    int64_t CreaturesHeld() const override { return ItemsInFlight(); }
    int64_t MeritsHeld() const override { return Merits(); }

private:
    struct Stack {
        std::string id;
        int32_t num = 0;
        int32_t uid = 0;
    };
    Stack* Find(const std::string& id);
    const Stack* Find(const std::string& id) const;
    std::vector<Stack> m_items;  // in the order the rolls came
    int64_t m_gained = 0, m_lost = 0;
};

}  // namespace kindwater
