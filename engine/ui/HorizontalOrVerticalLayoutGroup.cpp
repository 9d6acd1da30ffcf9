/*
 * Lays children out one after another along the group's main axis and one by one across the other.
 * CalculateLayoutInput adds up or takes the largest of the children's sizes and stores the totals,
 * and SetLayout uses those totals to share out the real size. The totals for an axis must
 * therefore be calculated before that axis is laid out.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"

namespace kw {
namespace {
struct Sizes {
    float min, preferred, flexible;
};

// A child that isn't controlled counts with its current rect size as both minimum and preferred.
// Preferred never falls below minimum, which the clamp in SetLayout relies on, and force-expand
// gives a flexible weight of at least 1.
Sizes ChildSizes(RectTransform* child, int axis, bool control, bool expand) {
    Sizes s;
    if (control) {
        s.min = LayoutRebuilder::GetMinSize(child, axis);
        s.preferred = std::max(s.min, LayoutRebuilder::GetPreferredSize(child, axis));
        s.flexible = LayoutRebuilder::GetFlexibleSize(child, axis);
    } else {
        s.min = s.preferred = axis == 0 ? child->rect().width : child->rect().height;
        s.flexible = 0;
    }
    if (expand) s.flexible = std::max(s.flexible, 1.f);
    return s;
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    const auto& children = CollectChildren();
    // True when this axis is the stacking direction: vertical in a column, horizontal in a row.
    const bool along = (axis == 1) == m_vertical;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float min = pad, pref = pad, flex = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        const Sizes s = ChildSizes(children[i], axis, control, expand);
        if (along) {
            const float gap = i > 0 ? spacing : 0;
            min += s.min + gap;
            pref += s.preferred + gap;
            flex += s.flexible;
        } else {
            min = std::max(min, s.min + pad);
            pref = std::max(pref, s.preferred + pad);
            flex = std::max(flex, s.flexible);
        }
    }
    SetTotals(axis, min, pref, flex);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    const RectTransform* rt = transform()->AsRect();
    if (!rt) return;
    const auto& children = CollectChildren();
    const bool along = (axis == 1) == m_vertical;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float size = axis == 0 ? rt->rect().width : rt->rect().height;
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float alignment = AlignmentOnAxis(axis);
    const size_t n = children.size();
    // Reversal changes only which child takes each slot; the slots are still worked out from the
    // leading edge.
    auto at = [&](size_t i) { return children[reverseArrangement ? n - 1 - i : i]; };

    if (!along) {
        const float inner = size - pad;
        for (size_t i = 0; i < n; ++i) {
            RectTransform* child = at(i);
            const Sizes s = ChildSizes(child, axis, control, expand);
            // A flexible child fills the inner size and others stop at their preferred size: with
            // 200 inside and a preferred size of 120, that is 200 or 120. The inner max keeps the
            // upper bound from dropping below the minimum.
            const float required = std::clamp(inner, s.min, s.flexible > 0 ? std::max(inner, s.min) : s.preferred);
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                const float actual = axis == 0 ? child->rect().width : child->rect().height;
                // An uncontrolled child keeps its size and is shifted inside its slot: 100 in a
                // slot of 200 at alignment 0.5 moves by 50.
                SetChildAlongAxis(child, axis, start + (required - actual) * alignment, actual);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    const float totalMin = minSize(axis), totalPref = preferredSize(axis), totalFlex = flexibleSize(axis);
    // Alignment matters only when space is left over and no child will absorb it. The padding is
    // removed because StartOffset is given the content size alone.
    if (totalFlex == 0 && totalPref < size) pos = StartOffset(axis, totalPref - pad);
    float lerp = 0;
    // Between the totals, children grow together from minimum to preferred: size 150 with totals
    // 100 and 200 gives 0.5. Below the minimum it stays 0, so the children overflow.
    if (totalMin != totalPref) lerp = mathf::Clamp01((size - totalMin) / (totalPref - totalMin));
    float perFlex = 0;
    // Space beyond preferred is split by weight: 100 spare over a total weight of 2 adds 50 per
    // unit.
    if (size > totalPref && totalFlex > 0) perFlex = (size - totalPref) / totalFlex;
    for (size_t i = 0; i < n; ++i) {
        RectTransform* child = at(i);
        const Sizes s = ChildSizes(child, axis, control, expand);
        const float childSize = mathf::Lerp(s.min, s.preferred, lerp) + s.flexible * perFlex;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float actual = axis == 0 ? child->rect().width : child->rect().height;
            SetChildAlongAxis(child, axis, pos + (childSize - actual) * alignment, actual);
        }
        // Advances by the slot, not by the child's actual size, so uncontrolled children keep the
        // computed spacing.
        pos += childSize + spacing;
    }
}

}  // namespace kw
