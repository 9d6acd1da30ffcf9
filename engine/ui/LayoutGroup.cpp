/*
 * Keeps a list of the enabled layout groups and gives subclasses the tools to measure and place
 * children. Enabling a group adds it to the list and raises the controller count on its
 * RectTransform; disabling undoes both. A subclass can gather the children that count, store its
 * totals for an axis, and turn alignment and padding into the offset from which children are
 * positioned.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutElement.h"

namespace kw {
namespace {
std::vector<LayoutGroup*>& Groups() {
    static std::vector<LayoutGroup*> groups;
    return groups;
}

// The first layout element not being destroyed decides alone: if it is disabled the answer is
// false, whatever a later one says.
bool Ignored(const GameObject* go) {
    const auto& comps = go->components();
    for (size_t i = 1; i < comps.size(); ++i) {
        const UIBehaviour* ui = AsUi(comps[i].get());
        if (ui && ui->uiKind() == UiKind::LayoutElement && !ui->IsDestroying())
            return ui->enabled() && static_cast<const LayoutElement*>(ui)->ignoreLayout;
    }
    return false;
}
}  // namespace

const std::vector<LayoutGroup*>& LayoutGroup::All() { return Groups(); }

void LayoutGroup::OnEnable() {
    Groups().push_back(this);
    if (RectTransform* rt = transform()->AsRect()) rt->AddLayoutController(1);
}

void LayoutGroup::OnDisable() {
    if (RectTransform* rt = transform()->AsRect()) rt->AddLayoutController(-1);
    auto& v = Groups();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const std::vector<RectTransform*>& LayoutGroup::CollectChildren() {
    m_children.clear();
    for (Transform* t : transform()->children()) {
        if (!t->gameObject()->activeSelf() || !t->IsRect()) continue;
        if (Ignored(t->gameObject())) continue;
        m_children.push_back(t->AsRect());
    }
    return m_children;
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    m_min[axis] = min;
    m_preferred[axis] = std::max(min, preferred);
    m_flexible[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    // Values run in rows of three: 5 gives 1 across and 0.5 down.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// With width 100, padding.left 10, horizontal() 20 and requiredSpace 60, the surplus is 20, so
// centred content starts at 10 + 20 * 0.5 = 20.
float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    const float required = requiredSpace + (axis == 0 ? padding.horizontal() : padding.vertical());
    const RectTransform* rt = transform()->AsRect();
    const float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0;
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

// Only the given axis changes, so a height pass keeps the widths already set. At pos 10, size 40
// and pivot.y 0.5, y becomes -10 - 40 * 0.5 = -30, negative because y grows upwards.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // Children of a group hang from its top-left corner; positions count rightwards and down.
    Vec2 amin = child->anchorMin(), amax = child->anchorMax();
    Vec2 sd = child->sizeDelta(), ap = child->anchoredPosition();
    const Vec2 pivot = child->pivot();
    if (axis == 0) {
        amin.x = amax.x = 0;
        sd.x = size;
        ap.x = pos + size * pivot.x;
    } else {
        amin.y = amax.y = 1;
        sd.y = size;
        ap.y = -pos - size * (1 - pivot.y);
    }
    child->SetAnchorMin(amin);
    child->SetAnchorMax(amax);
    child->SetSizeDelta(sd);
    child->SetAnchoredPosition(ap);
}

}  // namespace kw
