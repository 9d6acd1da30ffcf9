/*
 * Prepares the lookup that Map uses: a table indexed by instance id when the ids lie close
 * together, otherwise a list sorted by address.
 */
#include "engine/data/CloneContext.h"

namespace kw {

void CloneContext::Seal() {
    m_dense = false;
    m_index.clear();
    if (m_pairs.empty()) return;
    uint32_t lo = UINT32_MAX, hi = 0;
    for (const auto& [original, copy] : m_pairs) {
        lo = std::min(lo, original->InstanceId());
        hi = std::max(hi, original->InstanceId());
    }
    const size_t range = static_cast<size_t>(hi - lo) + 1;
    // Ten pairs with ids 100 to 109 span 10, under the limit of 104, so they get a table.
    if (range <= 4 * m_pairs.size() + 64) {
        m_base = lo;
        m_index.assign(range, Pair{nullptr, nullptr});
        for (const auto& p : m_pairs) m_index[p.first->InstanceId() - lo] = p;
        m_dense = true;
        return;
    }
    std::sort(m_pairs.begin(), m_pairs.end(), [](const Pair& a, const Pair& b) { return a.first < b.first; });
}

}  // namespace kw
