/*
 * Holds the settings shared by rows and columns; the derived class picks the direction through the
 * constructor.
 */
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace kw {

// A row or a column of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // When off, the group positions children on that axis but keeps their size.
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}

private:
    bool m_vertical;
};

}  // namespace kw
