#pragma once
#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace kw {

// Children in cells of one size, filled row by row (or column by column).
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis : uint8_t { Horizontal, Vertical };
    enum class Constraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    void CellCounts(int& columns, int& rows) const;
};

}  // namespace kw
