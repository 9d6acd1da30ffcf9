/*
 * Keeps the order of window ids in one layer and turns each position into sorting order, depth and
 * visibility. MoveToTop and Remove return the old position, the lowest one whose window changed,
 * which fits Resort's p.
 */
#include "src/ui/framework/UIStack.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "src/ui/framework/UIBase.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {

int UIStack::IndexOf(uint32_t id) const {
    auto it = std::find(m_UIList.begin(), m_UIList.end(), id);
    return it == m_UIList.end() ? -1 : static_cast<int>(it - m_UIList.begin());
}

int UIStack::MoveToTop(uint32_t id) {
    const int p = IndexOf(id);
    // [5, 7, 9] with id 7 becomes [5, 9, 7] and returns 1, so Resort(1) renumbers 9 and 7.
    if (p >= 0) m_UIList.erase(m_UIList.begin() + p);
    m_UIList.push_back(id);
    return p;
}

int UIStack::Remove(uint32_t id) {
    const int p = IndexOf(id);
    if (p >= 0) m_UIList.erase(m_UIList.begin() + p);
    return p;
}

void UIStack::Resort(int p, const Lookup& lookup) const {
    const int n = static_cast<int>(m_UIList.size());
    if (p < 0) p = n - 1;
    float depth = 0;
    // Starts at 0 even for a higher p, because depth sums zDeep of the windows below: 100 and 50
    // give base, base-100, base-150.
    for (int i = 0; i < n; ++i) {
        UIBase* ui = lookup(m_UIList[i]);
        if (!ui) continue;
        if (i >= p) ui->SetSortingOrder(m_baseOrder + UIManager::MAX_CANVAS_SORTING_ORDER * i);
        kw::Transform* t = ui->transform();
        kw::Vec3 pos = t->localPosition();
        pos.z = m_baseZDeep - depth;
        t->SetLocalPosition(pos);
        depth += ui->zDeep;
    }
    // A full-screen window covers its layer: everything under the topmost one is hidden.
    bool covered = false;
    for (int i = n - 1; i >= 0; --i) {
        UIBase* ui = lookup(m_UIList[i]);
        if (!ui) continue;
        ui->gameObject()->SetActive(!covered);
        // Set after SetActive, so the full-screen window itself stays visible.
        if (ui->UIType == UIType::TypeFullScreen) covered = true;
    }
}

}  // namespace kindwater
