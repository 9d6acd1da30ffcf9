#pragma once
#include "engine/core/Math.h"
#include "engine/ui/DrawList.h"

namespace kw {

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const {
        const float det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Mean scale along the axes (pixels per unit for a similarity map).
    float Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

// What a graphic needs to put itself into the draw list this frame.
struct GraphicContext {
    Affine2 toScreen;       // the graphic's rect space (pivot at the origin) to screen pixels
    Rect rect;              // the graphic's rect, in that space
    float alpha = 1.f;      // from the canvas groups above
    bool clipped = false;
    Rect clip;              // screen pixels, when clipped
};

}  // namespace kw
