#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace kw {

class Registry;

// Original -> copy for every object and component of a tree being copied, so references
// into the tree can be pointed at the copy while references outside it stay as they are.
class CloneContext {
public:
    explicit CloneContext(Registry& registry) : m_registry(&registry) {}

    Registry& registry() const { return *m_registry; }

    void Reserve(size_t n) { m_pairs.reserve(n); }
    void Add(const Object* original, Object* copy) { m_pairs.emplace_back(original, copy); }
    // Call once every pair is added and before the first Map.
    void Seal();
    // The copy of original, or nullptr when original lies outside the copied tree.
    Object* Map(const Object* original) const {
        if (m_dense) {
            // Live objects have distinct slots, so a slot in range identifies an original.
            const uint32_t slot = original->InstanceId();
            if (slot < m_base || slot - m_base >= m_index.size()) return nullptr;
            const auto& e = m_index[slot - m_base];
            return e.first == original ? e.second : nullptr;
        }
        auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), original,
                                   [](const auto& e, const Object* key) { return e.first < key; });
        return it != m_pairs.end() && it->first == original ? it->second : nullptr;
    }
    template <class T>
    T* Remap(T* original) const {
        if (!original) return nullptr;
        Object* copy = Map(original);
        return copy ? static_cast<T*>(copy) : original;
    }

private:
    using Pair = std::pair<const Object*, Object*>;
    Registry* m_registry;
    std::vector<Pair> m_pairs;
    // Indexed by instance id when the originals' ids are close together (they are for a
    // template's prototype, made in one go); otherwise m_pairs is sorted and searched.
    std::vector<Pair> m_index;
    uint32_t m_base = 0;
    bool m_dense = false;
};

}  // namespace kw
