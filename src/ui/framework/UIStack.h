#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace kindwater {

class UIBase;

// One layer of windows: their ids lowest first, the last being the top.
class UIStack {
public:
    using Lookup = std::function<UIBase*(uint32_t id)>;

    int32_t m_baseOrder = 0;
    float m_baseZDeep = 0;
    std::vector<uint32_t> m_UIList;
    kw::Ref<kw::Transform> m_parentTrans;

    // Position of id in the list, or -1.
    int IndexOf(uint32_t id) const;
    // Moves id to the top (appending it when absent); answers its former position or -1.
    int MoveToTop(uint32_t id);
    // Drops id; answers the position it held or -1.
    int Remove(uint32_t id);
    // Gives the windows from position p up their sorting orders, every window its depth, and
    // hides what lies under the topmost full-screen window. p = -1 means the top one.
    void Resort(int p, const Lookup& lookup) const;
};

}  // namespace kindwater
