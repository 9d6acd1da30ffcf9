#pragma once
#include <vector>

#include "engine/ui/DrawList.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/UIBehaviour.h"

namespace kw {

class RectTransform;

// Places its active children inside its rect. Sizes are computed bottom-up and set top-down,
// one axis at a time, widths first.
class LayoutGroup : public UIBehaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    UiKind uiKind() const override { return UiKind::Layout; }

    virtual void CalculateLayoutInput(int axis) = 0;
    virtual void SetLayout(int axis) = 0;

    float minSize(int axis) const { return m_min[axis]; }
    float preferredSize(int axis) const { return m_preferred[axis]; }
    float flexibleSize(int axis) const { return m_flexible[axis]; }

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<LayoutGroup*>& All();

protected:
    // The active children that take part in layout, in sibling order.
    const std::vector<RectTransform*>& CollectChildren();
    void SetTotals(int axis, float min, float preferred, float flexible);
    // Places child along axis at pos with size (measured from the group's top/left edge).
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    // Where content of this size starts along axis, per the child alignment.
    float StartOffset(int axis, float requiredSpace) const;
    float AlignmentOnAxis(int axis) const;

    std::vector<RectTransform*> m_children;
    float m_min[2]{}, m_preferred[2]{}, m_flexible[2]{};
};

}  // namespace kw
