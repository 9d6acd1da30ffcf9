/*
 * Sizes and places children in cells of one fixed size. CalculateLayoutInput reports how much room
 * the grid wants on an axis, and SetLayout then positions the children on that axis, with
 * CellCounts turning the constraint or the current rect into columns and rows. With a flexible
 * constraint the height depends on the rect's width, so the width must be settled before the
 * vertical input is calculated.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"

namespace kw {
namespace {
// Rounds up for counts of zero or more, so 7 children in lines of 3 need (7 + 2) / 3 = 3 lines and
// no children need 0.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
}  // namespace

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    const int n = static_cast<int>(CollectChildren().size());
    const int count = std::max(1, constraintCount);
    if (axis == 0) {
        int minCols = 1, prefCols = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minCols = prefCols = count;
        } else if (constraint == Constraint::FixedRowCount) {
            minCols = prefCols = std::max(1, CeilDiv(n, count));
        } else {
            // Aims for a roughly square block: 10 children prefer 4 columns, while the minimum
            // stays at one column.
            prefCols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
        }
        const float pad = static_cast<float>(padding.horizontal());
        // Each column brings a gap with it and the last gap is taken off again: 3 columns of 100
        // with spacing 10 give 330 - 10 = 320, plus padding.
        SetTotals(0, pad + (cellSize.x + spacing.x) * minCols - spacing.x,
                  pad + (cellSize.x + spacing.x) * prefCols - spacing.x, 0);
        return;
    }
    int rows;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(n, count);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
    } else {
        const RectTransform* rt = transform()->AsRect();
        const float width = rt ? rt->rect().width : 0;
        // Adding one spacing makes up for the last column having no gap after it: width 320 gives
        // 330 / 110 = 3 columns. The 0.001 keeps an exact fit from rounding down to one fewer.
        const int cols = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                                   (cellSize.x + spacing.x))));
        rows = CeilDiv(n, cols);
    }
    rows = std::max(rows, 1);
    const float h = padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
    SetTotals(1, h, h, 0);
}

// Reads m_children as it stands, so SetLayout collects the children before calling it. Both
// results are at least 1.
void GridLayoutGroup::CellCounts(int& columns, int& rows) const {
    const RectTransform* rt = transform()->AsRect();
    const Rect r = rt ? rt->rect() : Rect{};
    const int n = static_cast<int>(m_children.size());
    const int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        rows = CeilDiv(n, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = CeilDiv(n, rows);
    } else {
        const float sx = cellSize.x + spacing.x, sy = cellSize.y + spacing.y;
        columns = sx > 0 ? static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) / sx)) : 1;
        rows = sy > 0 ? static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) / sy)) : 1;
    }
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
    const int n = static_cast<int>(CollectChildren().size());
    // Past this point n is at least 1, which std::clamp below needs for its upper bound not to
    // fall under its lower one.
    if (n == 0) return;
    int columns, rows;
    CellCounts(columns, rows);
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        // perMain is the length of one filled line; actualX and actualY are the extent used for
        // alignment and mirroring.
        perMain = columns;
        actualX = std::clamp(columns, 1, n);
        actualY = std::clamp(rows, 1, CeilDiv(n, perMain));
    } else {
        perMain = rows;
        actualY = std::clamp(rows, 1, n);
        actualX = std::clamp(columns, 1, CeilDiv(n, perMain));
    }
    // Fixed counts grow the grid past the rect rather than dropping cells.
    if (constraint != Constraint::Flexible) {
        // With four fixed columns, 5 children and a vertical start axis, lines hold 2 cells, so
        // only 3 columns are occupied.
        actualX = startAxis == Axis::Horizontal ? std::min(columns, n) : CeilDiv(n, perMain);
        actualY = startAxis == Axis::Horizontal ? CeilDiv(n, perMain) : std::min(rows, n);
    }
    const float required = axis == 0 ? actualX * cellSize.x + (actualX - 1) * spacing.x
                                     : actualY * cellSize.y + (actualY - 1) * spacing.y;
    const float start = StartOffset(axis, required);
    const int corner = static_cast<int>(startCorner);
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            x = i % perMain;
            y = i / perMain;
        } else {
            x = i / perMain;
            y = i % perMain;
        }
        // The Corner values are ordered so that odd ones are on the right and those from 2 up are
        // at the bottom; each flips its index within the occupied extent.
        if (corner % 2 == 1) x = actualX - 1 - x;
        if (corner / 2 == 1) y = actualY - 1 - y;
        if (axis == 0) SetChildAlongAxis(m_children[i], 0, start + (cellSize.x + spacing.x) * x, cellSize.x);
        else SetChildAlongAxis(m_children[i], 1, start + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

}  // namespace kw
