/*
 * Draws a radar chart as one quad per value, each spanning the axes k and k+1. AxisPoint gives the
 * end of an axis on the ellipse that fits the rect, and the values scale those points from the
 * centre. Optional lines along the axes are added to the same mesh.
 */
#include "src/ui/widgets/RadarView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace kindwater {

kw::Vec2 RadarView::AxisPoint(int k) const {
    const kw::RectTransform* rt = transform()->AsRect();
    const kw::Rect r = rt ? rt->rect() : kw::Rect{};
    const float w = r.width / 2, h = r.height / 2;
    const kw::Vec2 centre{r.x + w, r.y + h};
    // Five values lie 72 degrees apart; with an offset of 90, axis 1 points to 162. An empty list
    // must not get here, which OnPopulateMesh ensures by returning early.
    const float degrees = angleOffset + 360.f / static_cast<float>(values.size()) * static_cast<float>(k);
    const float a = degrees * 3.14159265358979f / 180.f;
    return {centre.x + w * std::cos(a), centre.y + h * std::sin(a)};
}

void RadarView::OnPopulateMesh(kw::VertexHelper& vh) const {
    if (values.empty()) return;
    const kw::RectTransform* rt = transform()->AsRect();
    const kw::Rect r = rt ? rt->rect() : kw::Rect{};
    const kw::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    const int n = static_cast<int>(values.size());
    auto scaled = [&](kw::Vec2 p, float s) { return centre + (p - centre) * s; };
    // A filled chart draws each quad's inner edge into the centre; otherwise the inner edge lies
    // at fillPercent of the axis, leaving a ring.
    auto inner = [&](int k) { return isFill ? centre : scaled(AxisPoint(k), fillPercent); };
    for (int k = 0; k < n; ++k) {
        // The last axis joins back to axis 0 to close the shape.
        const int j = k + 1 < n ? k + 1 : 0;
        const kw::UIVertex quad[4] = {{scaled(AxisPoint(k), values[static_cast<size_t>(k)]), color, {0, 0}},
                                      {inner(k), color, {0, 1}},
                                      {inner(j), color, {1, 0}},
                                      {scaled(AxisPoint(j), values[static_cast<size_t>(j)]), color, {1, 1}}};
        vh.AddUIVertexQuad(quad);
        if (useStateLine && k >= 1) AddLine(vh, centre, scaled(AxisPoint(k), lineLength));
    }
    // Axis 0 also borders the last quad, so its line waits until that quad is in and is drawn over
    // it.
    if (useStateLine) AddLine(vh, centre, scaled(AxisPoint(0), lineLength));
}

void RadarView::AddLine(kw::VertexHelper& vh, kw::Vec2 start, kw::Vec2 end) const {
    const kw::Vec2 d = end - start;
    kw::Vec2 normal{0, 1};
    if (d.y != 0) {
        // Perpendicular to d, as d.x - d.x = 0: for d = (3, 4) it is (1, -0.75), or (0.8, -0.6) at
        // unit length. A horizontal line keeps (0, 1), which avoids dividing by zero.
        normal = {1, -d.x / d.y};
        normal = normal * (1.f / normal.Magnitude());
    }
    const kw::Vec2 n = normal * (lineWidth / 2);
    const kw::UIVertex quad[4] = {{start + n, lineColor, {0, 0}},
                                  {end + n, lineColor, {0, 1}},
                                  {end - n, lineColor, {1, 0}},
                                  {start - n, lineColor, {1, 1}}};
    vh.AddUIVertexQuad(quad);
}

}  // namespace kindwater
