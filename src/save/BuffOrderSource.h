#pragma once
#include <string>
#include <vector>

namespace kindwater {

// Gameplay that knows the order the live buffs were gained in. The account's buffs map keeps
// no order, yet buffs compound in that order, so every save asks each live source and writes
// the map's entries that way. A source takes part from being made to being destroyed.
class BuffOrderSource {
public:
    BuffOrderSource();
    virtual ~BuffOrderSource();
    BuffOrderSource(const BuffOrderSource&) = delete;
    BuffOrderSource& operator=(const BuffOrderSource&) = delete;

    // Appends the ids of the live buffs, first gained first.
    virtual void AppendBuffOrder(std::vector<std::string>& ids) const = 0;

    // Every source's ids, in the order the sources were made.
    static std::vector<std::string> CurrentOrder();

private:
    static std::vector<BuffOrderSource*>& Registry();
};

}  // namespace kindwater
