/*
 * Builds the 2D transforms that carry UI rectangles to the screen, and the rectangle arithmetic
 * for bounds and clipping. LocalAffine gives one parent-child step, while ScreenAffine measures
 * the whole way to pixels by projecting sample points. ScreenBounds and Intersect then work on the
 * resulting boxes.
 */
#include "engine/ui/ScreenGeometry.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace kw {

Affine2 LocalAffine(const Transform* t, Vec2 p) {
    const Vec3 s = t->localScale();
    const Quat q = t->localRotation();
    if (q == Quat::Identity()) return {s.x, 0, 0, s.y, p.x, p.y};
    // The z parts are dropped, so a tilt out of the plane shows as a shortened axis.
    const Vec3 ex = q * Vec3{s.x, 0, 0};
    const Vec3 ey = q * Vec3{0, s.y, 0};
    return {ex.x, ex.y, ey.x, ey.y, p.x, p.y};
}

Affine2 ScreenAffine(const Canvas* canvas, const Transform* t) {
    constexpr float kStep = 1024.f;
    const Vec2 o = canvas->WorldToScreen(t->TransformPoint({0, 0, 0}));
    const Vec2 x = canvas->WorldToScreen(t->TransformPoint({kStep, 0, 0}));
    const Vec2 y = canvas->WorldToScreen(t->TransformPoint({0, kStep, 0}));
    // If the x sample lands 512 pixels right of the origin, one local unit is 512 / 1024 = 0.5
    // pixels.
    return {(x.x - o.x) / kStep, (x.y - o.y) / kStep, (y.x - o.x) / kStep, (y.y - o.y) / kStep, o.x, o.y};
}

Rect ScreenBounds(const Affine2& m, const Rect& r) {
    // All four corners are mapped because rotation or mirroring can make any of them the extreme
    // one.
    const Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height}),
                       m.Apply({r.x + r.width, r.y})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& v : p) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Spans 0 to 10 and 20 to 30 give x0 = 20 and x1 = 10; the floor turns that into width 0, not
    // -10.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace kw
