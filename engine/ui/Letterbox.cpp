/*
 * Computes the centred canvas rectangle inside a window and converts points between the two,
 * flipping y because their origins are at opposite edges.
 */
#include "engine/ui/Letterbox.h"

#include <cmath>

namespace kw {

Rect Letterbox::Fit(int drawableWidth, int drawableHeight, int canvasWidth, int canvasHeight) {
    if (drawableWidth <= 0 || drawableHeight <= 0 || canvasWidth <= 0 || canvasHeight <= 0) return {};
    const double aspect = static_cast<double>(canvasWidth) / canvasHeight;
    // A 1920x1080 window with a 1080x1920 canvas is too wide: h stays 1080, w becomes round(607.5)
    // = 608, and x is 656.
    double w = drawableWidth, h = drawableHeight;
    // Whole pixels, so that the UI and the pointer mapping agree on every edge.
    if (w / h > aspect) w = std::round(h * aspect);
    else h = std::round(w / aspect);
    const double x = std::floor((drawableWidth - w) / 2);
    const double y = std::floor((drawableHeight - h) / 2);
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Letterbox::ToScreen(const Rect& box, Vec2 p) { return {p.x - box.x, box.y + box.height - p.y}; }

Vec2 Letterbox::ToDrawable(const Rect& box, Vec2 p) { return {p.x + box.x, box.y + box.height - p.y}; }

}  // namespace kw
