/*
 * Keeps one shared list of live holders in step with their construction and destruction.
 */
#include "src/core/HeldItems.h"

#include <algorithm>

namespace kindwater {
namespace {
std::vector<HeldItems*>& Holders() {
    static std::vector<HeldItems*> holders;
    return holders;
}
}  // namespace

HeldItems::HeldItems() { Holders().push_back(this); }
// A copy is listed as a holder of its own; a compiler-made copy constructor would leave it out.
HeldItems::HeldItems(const HeldItems&) : HeldItems() {}

HeldItems::~HeldItems() {
    auto& holders = Holders();
    holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
}

const std::vector<HeldItems*>& HeldItems::All() { return Holders(); }

}  // namespace kindwater
