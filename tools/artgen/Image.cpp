/*
 * A small software painter on float pixels whose colour is stored already multiplied by alpha.
 * Shapes are given as signed distances, which Coverage turns into soft edges, and Paint evaluates
 * them and hands each touched pixel to Blend. Colours passed to the shape methods are not
 * premultiplied; Blend does that once. Draw and Shadow work on stored pixels directly, while
 * Recolour and ToRgba8 must divide the alpha out first. Mixing up the two forms darkens or
 * brightens translucent edges.
 */
#include "tools/artgen/Image.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// Takes 0xRRGGBB, so 0xB99660 gives 185/255, 150/255 and 96/255. The colour is not multiplied by
// the alpha.
Rgba Hex(uint32_t rgb, float a) {
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a};
}

// t is not clamped here, so callers that must stay between the two colours clamp it themselves.
// Alpha is mixed as well.
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Distances are negative inside a shape. The edge is a ramp one pixel wide: -0.5 gives 1, 0 gives
// 0.5 and 0.5 gives 0.
float Coverage(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }

// Measures from an inner box shrunk by r on each side, then subtracts r, which rounds the corners.
// For a 10 × 10 box at the origin with r = 2, the point (12, 5) has qx = 4 and qy = -3, giving 4 -
// 2 = 2 outside. The centre gives -3 - 2 = -5.
float RoundRectDistance(float px, float py, float x, float y, float w, float h, float r) {
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    const float qx = std::fabs(px - cx) - (w * 0.5f - r);
    const float qy = std::fabs(py - cy) - (h * 0.5f - r);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// The width is widened to size_t before multiplying, so a large image does not overflow int.
Image::Image(int w, int h) : m_w(w), m_h(h), m_px(static_cast<size_t>(w) * h, Rgba{0, 0, 0, 0}) {}

void Image::Blend(int x, int y, const Rgba& s, float coverage) {
    if (x < 0 || y < 0 || x >= m_w || y >= m_h) return;
    // Source-over blending. The incoming colour is multiplied by this alpha below, whereas the
    // stored one already carries its own and is only scaled by what shows through.
    const float a = std::clamp(s.a * coverage, 0.f, 1.f);
    if (a <= 0) return;
    Rgba& d = at(x, y);
    d.r = s.r * a + d.r * (1 - a);
    d.g = s.g * a + d.g * (1 - a);
    d.b = s.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
}

void Image::Paint(const std::function<float(float, float)>& coverage, const std::function<Rgba(float, float)>& colour,
                  float bx0, float by0, float bx1, float by1) {
    // The bounds are limited before the casts because converting a float outside int's range is
    // undefined. The box merely saves work, so it must enclose everything the coverage function
    // can touch.
    const int xa = std::max(0, static_cast<int>(std::floor(std::max(bx0, -1.f)))), xb = std::min(m_w, static_cast<int>(std::ceil(std::min(bx1, 1e6f))));
    const int ya = std::max(0, static_cast<int>(std::floor(std::max(by0, -1.f)))), yb = std::min(m_h, static_cast<int>(std::ceil(std::min(by1, 1e6f))));
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) {
            // Shapes are sampled at pixel centres, so a vertical edge at x = 4 falls exactly
            // between pixels 3 and 4 and stays sharp.
            const float px = x + 0.5f, py = y + 0.5f;
            const float c = coverage(px, py);
            if (c > 0) Blend(x, y, colour(px, py), c);
        }
}

void Image::RoundRect(float x, float y, float w, float h, float radius, const Rgba& top, const Rgba& bottom) {
    // The box is one pixel larger than the shape because coverage reaches half a pixel beyond the
    // edge. The same margin is used by the other shapes.
    Paint([&](float px, float py) { return Coverage(RoundRectDistance(px, py, x, y, w, h, radius)); },
          [&](float, float py) { return Mix(top, bottom, std::clamp((py - y) / h, 0.f, 1.f)); }, x - 1, y - 1, x + w + 1, y + h + 1);
}

void Image::RoundRectOutline(float x, float y, float w, float h, float radius, float t, const Rgba& c) {
    Paint(
        [&](float px, float py) {
            const float d = RoundRectDistance(px, py, x, y, w, h, radius);
            // The stroke lies inside the rectangle, for d from -t to 0. Both ends give 0, the edge
            // of the ramp, and the middle gives -t/2.
            return Coverage(std::fabs(d + t * 0.5f) - t * 0.5f);
        },
        [&](float, float) { return c; }, x - t - 1, y - t - 1, x + w + t + 1, y + h + t + 1);
}

void Image::Circle(float cx, float cy, float radius, const Rgba& inner, const Rgba& outer) {
    Paint([&](float px, float py) { return Coverage(std::hypot(px - cx, py - cy) - radius); },
          [&](float px, float py) {
              // Lit from the upper left, as paper under a window.
              const float d = std::hypot(px - (cx - radius * 0.3f), py - (cy - radius * 0.35f)) / (radius * 1.5f);
              // The light point is about 0.46 radii from the centre, so the farthest rim is about
              // 1.46 radii away. Divided by 1.5 this is 0.97, just short of the full outer colour.
              return Mix(inner, outer, std::clamp(d, 0.f, 1.f));
          },
          cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1);
}

void Image::Ellipse(float cx, float cy, float rx, float ry, const Rgba& c) {
    Paint(
        [&](float px, float py) {
            const float nx = (px - cx) / rx, ny = (py - cy) / ry;
            // An approximate distance, exact for a circle. With radii 6 and 4, a point half a
            // pixel beyond the long end measures 0.33 instead of 0.5, so the edge is a little
            // softer there.
            return Coverage((std::sqrt(nx * nx + ny * ny) - 1.f) * std::min(rx, ry));
        },
        [&](float, float) { return c; }, cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1);
}

void Image::Draw(const Image& src, float dx, float dy, float dw, float dh, float opacity) {
    if (src.m_w == 0 || dw <= 0 || dh <= 0) return;
    // Source pixels per destination pixel. Halving a picture gives 2, so each result averages a 2
    // × 2 block; when enlarging, the footprint is smaller than one source pixel.
    const float sx = src.m_w / dw, sy = src.m_h / dh;
    const int x0 = std::max(0, static_cast<int>(std::floor(dx))), x1 = std::min(m_w, static_cast<int>(std::ceil(dx + dw)));
    const int y0 = std::max(0, static_cast<int>(std::floor(dy))), y1 = std::min(m_h, static_cast<int>(std::ceil(dy + dh)));
    for (int y = y0; y < y1; ++y) {
        // Source footprint of this destination row, clipped to the box.
        const float fy0 = std::max(0.f, (y - dy) * sy), fy1 = std::min(static_cast<float>(src.m_h), (y + 1 - dy) * sy);
        if (fy1 <= fy0) continue;
        for (int x = x0; x < x1; ++x) {
            const float fx0 = std::max(0.f, (x - dx) * sx), fx1 = std::min(static_cast<float>(src.m_w), (x + 1 - dx) * sx);
            if (fx1 <= fx0) continue;
            Rgba sum{0, 0, 0, 0};
            for (int iy = static_cast<int>(fy0); iy < static_cast<int>(std::ceil(fy1)); ++iy) {
                // The length of this source row inside the footprint. For a footprint from 1.5 to
                // 3, row 1 weighs 0.5 and row 2 weighs 1.
                const float wy = std::min(fy1, iy + 1.f) - std::max(fy0, static_cast<float>(iy));
                for (int ix = static_cast<int>(fx0); ix < static_cast<int>(std::ceil(fx1)); ++ix) {
                    const float wx = std::min(fx1, ix + 1.f) - std::max(fx0, static_cast<float>(ix));
                    const Rgba& p = src.at(ix, iy);
                    const float w = wx * wy;
                    sum.r += p.r * w, sum.g += p.g * w, sum.b += p.b * w, sum.a += p.a * w;
                }
            }
            // Full coverage of the pixel is the footprint area a whole destination pixel maps to.
            const float full = sx * sy;
            // Dividing by the whole footprint, not the clipped one, fades edges placed between
            // pixels. At scale 1 with dx = 0.5, the first pixel keeps half its source area and so
            // half the alpha.
            const float a = sum.a / full * opacity;
            if (a <= 0) continue;
            Rgba& d = at(x, y);
            // The sums are already premultiplied, so they need only the area and opacity factors.
            // Multiplying by a as well would apply alpha twice.
            const float k = opacity / full;
            d.r = sum.r * k + d.r * (1 - a);
            d.g = sum.g * k + d.g * (1 - a);
            d.b = sum.b * k + d.b * (1 - a);
            d.a = a + d.a * (1 - a);
        }
    }
}

Image Image::Shadow(float radius, const Rgba& tint) const {
    // Only alpha is read, so the source's colours do not influence the shadow. Two buffers are
    // needed because each pass must read values it has not yet overwritten.
    std::vector<float> a(m_px.size()), tmp(m_px.size());
    for (size_t i = 0; i < m_px.size(); ++i) a[i] = m_px[i].a;
    // Half the width of each box. A radius of 6 gives 3 and a window of 7 pixels; small radii
    // still blur by one pixel each way.
    const int r = std::max(1, static_cast<int>(radius / 2));
    // Three box passes each way approach a Gaussian.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) {
                float s = 0;
                // Beyond the border the edge pixel is repeated, which keeps the divisor constant.
                // A shape touching the border thus does not fade out there, so callers leave a
                // clear margin.
                for (int k = -r; k <= r; ++k) s += a[static_cast<size_t>(y) * m_w + std::clamp(x + k, 0, m_w - 1)];
                tmp[static_cast<size_t>(y) * m_w + x] = s / (2 * r + 1);
            }
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) {
                float s = 0;
                for (int k = -r; k <= r; ++k) s += tmp[static_cast<size_t>(std::clamp(y + k, 0, m_h - 1)) * m_w + x];
                a[static_cast<size_t>(y) * m_w + x] = s / (2 * r + 1);
            }
    }
    Image out(m_w, m_h);
    for (size_t i = 0; i < a.size(); ++i) {
        const float al = a[i] * tint.a;
        // Written straight into the pixels, bypassing Blend, so the tint has to be premultiplied
        // here.
        out.m_px[i] = {tint.r * al, tint.g * al, tint.b * al, al};
    }
    return out;
}

void Image::Bounds(int& x0, int& y0, int& x1, int& y1) const {
    // Starts inverted so the first visible pixel sets all four values. The right and bottom bounds
    // are exclusive, and alpha up to 0.02 counts as empty.
    x0 = m_w, y0 = m_h, x1 = 0, y1 = 0;
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            if (at(x, y).a > 0.02f) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
            }
    // No visible pixel leaves the bounds inverted, and the whole image is returned in their place.
    if (x1 <= x0) x0 = y0 = 0, x1 = m_w, y1 = m_h;
}

Image Image::Crop(int x0, int y0, int x1, int y1) const {
    // The rectangle is not clipped here, so it must lie within the image and not be inverted.
    // Bounds gives such a rectangle.
    Image out(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.at(x - x0, y - y0) = at(x, y);
    return out;
}

void Image::Recolour(float hueDegrees, float saturation, float value) {
    for (auto& p : m_px) {
        if (p.a <= 0) continue;
        // Hue and saturation need the true colour, so alpha is divided out here and multiplied
        // back at the end. Clear pixels were skipped above to avoid dividing by zero.
        float r = p.r / p.a, g = p.g / p.a, b = p.b / p.a;
        const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
        float h = 0, s = mx > 0 ? (mx - mn) / mx : 0, v = mx;
        if (mx > mn) {
            // Adding 6 before the remainder keeps reds that lean to blue positive: -0.5 becomes
            // 5.5, or 330 degrees. Greys skip this and have saturation 0, so turning the hue
            // leaves them grey.
            if (mx == r) h = 60 * std::fmod((g - b) / (mx - mn) + 6, 6.f);
            else if (mx == g) h = 60 * ((b - r) / (mx - mn) + 2);
            else h = 60 * ((r - g) / (mx - mn) + 4);
        }
        // The added 360 allows negative turns down to -360 degrees.
        h = std::fmod(h + hueDegrees + 360, 360.f);
        s = std::clamp(s * saturation, 0.f, 1.f);
        v = std::clamp(v * value, 0.f, 1.f);
        // c is the spread between the strongest and weakest channel, xx the middle channel and m
        // the amount common to all three. Hue 90 at full saturation and value gives c = 1, xx =
        // 0.5 and m = 0, hence (0.5, 1, 0).
        const float c = v * s, xx = c * (1 - std::fabs(std::fmod(h / 60, 2.f) - 1)), m = v - c;
        float rr = 0, gg = 0, bb = 0;
        switch (static_cast<int>(h / 60) % 6) {
            case 0: rr = c, gg = xx; break;
            case 1: rr = xx, gg = c; break;
            case 2: gg = c, bb = xx; break;
            case 3: gg = xx, bb = c; break;
            case 4: rr = xx, bb = c; break;
            default: rr = c, bb = xx; break;
        }
        p.r = (rr + m) * p.a, p.g = (gg + m) * p.a, p.b = (bb + m) * p.a;
    }
}

std::vector<uint8_t> Image::ToRgba8() const {
    std::vector<uint8_t> out(m_px.size() * 4);
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    for (size_t i = 0; i < m_px.size(); ++i) {
        const Rgba& p = m_px[i];
        const float a = std::clamp(p.a, 0.f, 1.f);
        const uint8_t a8 = q(a);
        // The skip also guarantees a nonzero divisor below.
        if (a8 == 0) continue;  // fully clear pixels stay 0,0,0,0 so the file compresses well
        // The output is not premultiplied: a stored 0.25 at alpha 0.5 becomes 0.5, written as 128.
        // The clamp in q catches quotients slightly above 1.
        out[i * 4 + 0] = q(p.r / a);
        out[i * 4 + 1] = q(p.g / a);
        out[i * 4 + 2] = q(p.b / a);
        out[i * 4 + 3] = a8;
    }
    return out;
}

}  // namespace artgen
