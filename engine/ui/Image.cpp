/*
 * Turns a sprite and a rect into textured quads or a polygon in the draw list. Populate settles
 * the colour and the aspect-corrected rect, then hands both to the routine for the image type;
 * sliced and tiled images fall back to simpler routines when their borders or tile count call for
 * it. Positions stay in the graphic's rect space, with y growing upwards, while SpriteUv converts
 * sprite pixels to texture coordinates. The sizing methods use the same pixelsPerUnitMultiplier as
 * the drawing, so layout and borders agree.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Texture.h"
#include "engine/core/RectTransform.h"

namespace kw {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Texture coordinates (origin top-left) of a point given in pixels from the sprite's
// bottom-left corner.
struct SpriteUv {
    float x0 = 0, y0 = 0, w = 1, h = 1, texW = 1, texH = 1;
    // With no sprite the defaults map the unit square onto the full 0 to 1 range. With no usable
    // texture the sprite's own size stands in as the texture size and the offset stays 0, which
    // gives the same range and avoids dividing by zero.
    explicit SpriteUv(const Sprite* s) {
        if (!s) return;
        const Rect r = s->rect();
        const Texture* t = s->texture();
        if (t && t->width() > 0 && t->height() > 0) {
            x0 = r.x;
            y0 = r.y;
            texW = static_cast<float>(t->width());
            texH = static_cast<float>(t->height());
        } else {
            texW = r.width > 0 ? r.width : 1;
            texH = r.height > 0 ? r.height : 1;
        }
        w = r.width;
        h = r.height;
    }
    // Flips v because sprite pixels count up from the bottom: a sprite at (64, 0) in a 256 by 128
    // texture starts at (0.25, 1).
    Vec2 At(float px, float py) const { return {(x0 + px) / texW, 1.f - (y0 + py) / texH}; }
};

// Maps a point of rect r linearly onto the sprite's full area.
Vec2 UvIn(const SpriteUv& su, const Rect& r, Vec2 p) {
    const float fx = r.width != 0 ? (p.x - r.x) / r.width : 0;
    const float fy = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return su.At(fx * su.w, fy * su.h);
}

// Pushes a direction out to the edge of the square from -1 to 1 by dividing by its larger
// component: 0 degrees gives (1, 0) and 45 gives (1, 1). Sine and cosine are never both zero, so
// the division holds.
Vec2 BoundaryPoint(float degrees) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    const float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}
}  // namespace

void Image::SetNativeSize() {
    Sprite* s = sprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    const float m = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f;
    // Brings the anchors together first, so that the size delta alone sets the size instead of
    // adding to a stretched span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({s->rect().width / m, s->rect().height / m});
}

float Image::preferredWidth() const {
    const Sprite* s = sprite();
    if (!s) return 0;
    const float m = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f;
    // Only the borders count here, since the middle can shrink to nothing: borders of 12 and 8 at
    // multiplier 2 prefer 10. Without borders the result is 0.
    if (type == Type::Sliced || type == Type::Tiled) return (s->border().x + s->border().z) / m;
    return s->rect().width / m;
}

float Image::preferredHeight() const {
    const Sprite* s = sprite();
    if (!s) return 0;
    const float m = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f;
    if (type == Type::Sliced || type == Type::Tiled) return (s->border().y + s->border().w) / m;
    return s->rect().height / m;
}

void Image::Populate(const GraphicContext& ctx, DrawList& out) {
    const RectTransform* rt = transform()->AsRect();
    if (!rt) return;
    const Color c = FinalColor(ctx);
    if (c.a <= 0) return;
    Sprite* s = sprite();
    Rect r = ctx.rect;
    if (preserveAspect && s && (type == Type::Simple || type == Type::Filled) && s->rect().height > 0 && r.height > 0) {
        // Shrinks one side so the sprite keeps its proportions, staying put at the pivot.
        const float spriteRatio = s->rect().width / s->rect().height;
        const float rectRatio = r.width / r.height;
        const Vec2 pivot = rt->pivot();
        // A 200 by 100 rect with a square sprite becomes 100 wide, and with a pivot of 0.5 its x
        // moves by 50.
        if (rectRatio > spriteRatio) {
            const float w = r.height * spriteRatio;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            const float h = spriteRatio > 0 ? r.width / spriteRatio : r.height;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    // Without a sprite, sliced and tiled images are drawn as simple ones, because their routines
    // dereference the sprite. The simple and filled routines accept null.
    switch (s ? type : (type == Type::Filled ? Type::Filled : Type::Simple)) {
        case Type::Simple: PopulateSimple(ctx, out, s, r, c); break;
        case Type::Sliced: PopulateSliced(ctx, out, s, r, c); break;
        case Type::Tiled: PopulateTiled(ctx, out, s, r, c); break;
        case Type::Filled: PopulateFilled(ctx, out, s, r, c); break;
    }
}

void Image::PopulateSimple(const GraphicContext& ctx, DrawList& out, Sprite* s, Rect r, Color c) const {
    const SpriteUv su(s);
    // Corners run bottom-left, top-left, top-right, bottom-right, and the texture coordinates must
    // follow the same order.
    const Vec2 pos[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    const Vec2 uv[4] = {su.At(0, 0), su.At(0, su.h), su.At(su.w, su.h), su.At(su.w, 0)};
    AddQuad(out, ctx, EffectiveTint(), s ? s->texture() : nullptr, pos, uv, c);
}

void Image::PopulateSliced(const GraphicContext& ctx, DrawList& out, Sprite* s, Rect r, Color c) const {
    const Vec4 b = s->border();
    if (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0) return PopulateSimple(ctx, out, s, r, c);
    const SpriteUv su(s);
    const float m = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f;
    float left = b.x / m, bottom = b.y / m, right = b.z / m, top = b.w / m;
    // A rect narrower than its borders squeezes them in proportion rather than overlapping.
    if (left + right > r.width && left + right > 0) {
        // Borders of 40 and 20 in a rect 30 wide get k = 0.5 and become 20 and 10, leaving a
        // middle of zero width that the loop skips.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    // The texture cuts use the unscaled borders in sprite pixels, so squeezed borders shrink their
    // art instead of cropping it.
    const float us[4] = {0, b.x, su.w - b.z, su.w};
    const float vs[4] = {0, b.y, su.h - b.w, su.h};
    const Texture* tex = s->texture();
    const Tint tint = EffectiveTint();
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi) {
            if (xi == 1 && yi == 1 && !fillCenter) continue;
            if (xs[xi + 1] - xs[xi] <= 0 || ys[yi + 1] - ys[yi] <= 0) continue;
            const Vec2 pos[4] = {{xs[xi], ys[yi]}, {xs[xi], ys[yi + 1]}, {xs[xi + 1], ys[yi + 1]}, {xs[xi + 1], ys[yi]}};
            const Vec2 uv[4] = {su.At(us[xi], vs[yi]), su.At(us[xi], vs[yi + 1]), su.At(us[xi + 1], vs[yi + 1]),
                                su.At(us[xi + 1], vs[yi])};
            AddQuad(out, ctx, tint, tex, pos, uv, c);
        }
}

void Image::PopulateTiled(const GraphicContext& ctx, DrawList& out, Sprite* s, Rect r, Color c) const {
    const Vec4 b = s->border();
    // A sprite with any border is drawn as sliced, so its middle is stretched and not repeated.
    if (b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0) return PopulateSliced(ctx, out, s, r, c);
    const SpriteUv su(s);
    const float m = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f;
    const float tw = su.w / m, th = su.h / m;
    // Sizes must be positive before the division below, and a step of zero would never end the
    // loops.
    if (tw <= 0 || th <= 0 || r.width <= 0 || r.height <= 0) return;
    // Caps the tile count so a tiny sprite in a huge rect cannot flood the draw list.
    if ((r.width / tw) * (r.height / th) > 4096) return PopulateSimple(ctx, out, s, r, c);
    const Texture* tex = s->texture();
    const Tint tint = EffectiveTint();
    for (float y = r.y; y < r.y + r.height; y += th) {
        const float y1 = std::min(y + th, r.y + r.height);
        for (float x = r.x; x < r.x + r.width; x += tw) {
            const float x1 = std::min(x + tw, r.x + r.width);
            // The last tile in a row or column is cropped, not squeezed: a 100-pixel sprite across
            // 250 units at multiplier 1 ends with a 50-wide tile showing pixels 0 to 50.
            const float pu = (x1 - x) * m, pv = (y1 - y) * m;
            const Vec2 pos[4] = {{x, y}, {x, y1}, {x1, y1}, {x1, y}};
            const Vec2 uv[4] = {su.At(0, 0), su.At(0, pv), su.At(pu, pv), su.At(pu, 0)};
            AddQuad(out, ctx, tint, tex, pos, uv, c);
        }
    }
}

void Image::PopulateFilled(const GraphicContext& ctx, DrawList& out, Sprite* s, Rect r, Color c) const {
    // Bars are fed quotients that may be 0/0 (a zero maximum); NaN draws as empty.
    const float amount = std::isnan(fillAmount) ? 0.f : mathf::Clamp01(fillAmount);
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return;
    const SpriteUv su(s);
    const Texture* tex = s ? s->texture() : nullptr;
    const Tint tint = EffectiveTint();
    const int origin = std::clamp(fillOrigin, 0, 3);

    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect f = r;
        if (fillMethod == FillMethod::Horizontal) {
            f.width = r.width * amount;
            // Origin 1 keeps the far edge fixed, so the bar grows from the right, or from the top
            // when vertical.
            if (origin == 1) f.x = r.x + r.width - f.width;
        } else {
            f.height = r.height * amount;
            if (origin == 1) f.y = r.y + r.height - f.height;
        }
        const Vec2 pos[4] = {{f.x, f.y}, {f.x, f.y + f.height}, {f.x + f.width, f.y + f.height}, {f.x + f.width, f.y}};
        Vec2 uv[4];
        // Coordinates are taken relative to the full rect, so a fill of 0.25 reveals a quarter of
        // the sprite and doesn't squash all of it.
        for (int i = 0; i < 4; ++i) uv[i] = UvIn(su, r, pos[i]);
        AddQuad(out, ctx, tint, tex, pos, uv, c);
        return;
    }

    // Radial fills sweep from a start direction around a centre (the middle, an edge's
    // middle or a corner), in a space where the swept box reaches 1 in every direction, so
    // that the box corners sit at odd multiples of 45 degrees.
    Vec2 centre;
    Vec2 extent;
    float sweep, base;
    if (fillMethod == FillMethod::Radial360) {
        centre = r.center();
        extent = {r.width / 2, r.height / 2};
        sweep = 360.f;
        base = 0;
    } else if (fillMethod == FillMethod::Radial180) {
        static constexpr float kInto[4] = {90, 0, -90, 180};  // bottom, left, top, right
        // base points from the chosen edge into the rect, and the sweep is centred on it.
        base = kInto[origin];
        const Vec2 mids[4] = {{r.center().x, r.y}, {r.x, r.center().y}, {r.center().x, r.y + r.height},
                              {r.x + r.width, r.center().y}};
        centre = mids[origin];
        // From an edge's middle, the rect reaches half its length to each side but its full depth
        // inwards.
        extent = (origin % 2 == 0) ? Vec2{r.width / 2, r.height} : Vec2{r.width, r.height / 2};
        sweep = 180.f;
    } else {
        static constexpr float kInto[4] = {45, -45, -135, 135};  // bottom-left, top-left, top-right, bottom-right
        base = kInto[origin];
        const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
        centre = corners[origin];
        extent = {r.width, r.height};
        sweep = 90.f;
    }
    float start;
    if (fillMethod == FillMethod::Radial360) {
        static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
        start = kStart[origin];
    } else {
        // Clockwise fills run towards smaller angles, so they start at the high end: from the
        // bottom edge, 90 + 90 = 180 is the left side, and the sweep ends at 0 on the right.
        start = fillClockwise ? base + sweep / 2 : base - sweep / 2;
    }
    const float dir = fillClockwise ? -1.f : 1.f;
    const float span = sweep * amount;

    // Eight slots are enough: the centre, the start, at most four corners and the end make seven.
    Vec2 pos[8], uv[8];
    int n = 0;
    auto add = [&](Vec2 unit) {
        pos[n] = {centre.x + unit.x * extent.x, centre.y + unit.y * extent.y};
        uv[n] = UvIn(su, r, pos[n]);
        ++n;
    };
    // The centre goes first because a fill past half a turn is concave there; triangles sharing
    // this point still cover the shape.
    add({0, 0});
    add(BoundaryPoint(start));
    // Box corners passed on the way: the first odd multiple of 45 strictly beyond start.
    float k = dir > 0 ? std::floor((start - 45.f) / 90.f) + 1.f : std::ceil((start - 45.f) / 90.f) - 1.f;
    for (;; k += dir) {
        const float cornerAngle = 45.f + 90.f * k;
        const float travelled = (cornerAngle - start) * dir;
        if (travelled <= 0) continue;
        // A corner exactly at the end of the span is left to the final add, which avoids a
        // duplicate. The bound on n keeps a slot for that last point. Half a clockwise turn from
        // the bottom passes the corners at 45 and 135 degrees of travel, stops before 225 and ends
        // at the top.
        if (travelled >= span || n >= 7) break;
        add(BoundaryPoint(cornerAngle));
    }
    add(BoundaryPoint(start + dir * span));
    AddPolygon(out, ctx, tint, tex, pos, uv, n, c);
}

}  // namespace kw
