#pragma once
#include <algorithm>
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

    void Reserve(size_t n) { m_map.reserve(n); }
    void Add(const Object* original, Object* copy) { m_map.emplace_back(original, copy); }
    // Call once every pair is added and before the first Map.
    void Seal() {
        std::sort(m_map.begin(), m_map.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // The copy of original, or nullptr when original lies outside the copied tree.
    Object* Map(const Object* original) const {
        auto it = std::lower_bound(m_map.begin(), m_map.end(), original,
                                   [](const auto& e, const Object* key) { return e.first < key; });
        return it != m_map.end() && it->first == original ? it->second : nullptr;
    }
    template <class T>
    T* Remap(T* original) const {
        if (!original) return nullptr;
        Object* copy = Map(original);
        return copy ? static_cast<T*>(copy) : original;
    }

private:
    Registry* m_registry;
    std::vector<std::pair<const Object*, Object*>> m_map;
};

}  // namespace kw
