#include "tools/artgen/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artgen/Palette.h"
#include "tools/artgen/Png.h"

namespace artgen {
namespace {

constexpr float kPi = 3.14159265f;

// Signed distance to an upright petal (a pointed ellipse) of half-width w and height h whose
// base sits at the origin, in a frame turned by angle (radians, 0 = up).
float PetalDistance(float x, float y, float angle, float w, float h) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float u = c * x + s * y;     // across the petal
    const float v = -(-s * x + c * y);  // up the petal, from its base
    if (v < 0) return std::hypot(u, v) - w * 0.35f;
    if (v > h) return std::hypot(u, v - h);
    // Width narrows to a point at the tip and rounds off at the base.
    const float t = v / h;
    const float half = w * std::sqrt(std::max(0.f, t * (1.f - t)) * 4.f) * (1.f - 0.35f * t);
    return std::fabs(u) - half;
}

void Petal(Image& img, float bx, float by, float angle, float w, float h, const Rgba& base, const Rgba& tip) {
    img.Paint([=](float x, float y) { return Coverage(PetalDistance(x - bx, y - by, angle, w, h)); },
              [=](float x, float y) {
                  const float d = std::hypot(x - bx, y - by) / h;
                  return Mix(base, tip, std::min(1.f, d));
              });
}

Image DrawIcon(int size) {
    const float s = static_cast<float>(size) / 256.f;
    Image img(size, size);
    // A jade disc with a lighter pond inside, lit from the upper left like every other picture.
    img.Circle(128 * s, 128 * s, 124 * s, Hex(0x6fb59a), Hex(0x3f8a72));
    img.Ellipse(128 * s, 170 * s, 96 * s, 44 * s, Hex(0xcfe9df, 0.9f));
    img.Ellipse(128 * s, 172 * s, 84 * s, 36 * s, Hex(0x9fd3c1));
    // Two lily pads under the flower.
    img.Ellipse(78 * s, 182 * s, 34 * s, 13 * s, Hex(0x4f9a5a));
    img.Ellipse(182 * s, 186 * s, 30 * s, 11 * s, Hex(0x4f9a5a));
    // The lotus: back petals first, then the front ones, pink deepening to the tips.
    const Rgba pale = Hex(0xfbe3ea), deep = Hex(0xe27a9a), mid = Hex(0xf3a9bf);
    const float bx = 128 * s, by = 168 * s;
    for (float a : {-1.05f, 1.05f}) Petal(img, bx, by, a, 20 * s, 78 * s, pale, mid);
    for (float a : {-0.55f, 0.55f}) Petal(img, bx, by, a, 22 * s, 92 * s, pale, deep);
    Petal(img, bx, by, 0.f, 24 * s, 104 * s, pale, deep);
    for (float a : {-kPi / 2.6f, kPi / 2.6f}) Petal(img, bx, by + 4 * s, a, 18 * s, 62 * s, pale, mid);
    // A golden heart where the petals meet.
    img.Ellipse(bx, by - 6 * s, 12 * s, 7 * s, Hex(0xf2c14e));
    img.RoundRectOutline(4 * s, 4 * s, 248 * s, 248 * s, 124 * s, std::max(1.f, 3 * s), Hex(0x2f6b58, 0.6f));
    return img;
}

}  // namespace

void BuildAppIcons(FileSet& files) {
    for (int n : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string sz = std::to_string(n);
        files["hicolor/" + sz + "x" + sz + "/apps/kindwater.png"] = EncodePng(DrawIcon(n));
    }
}

}  // namespace artgen
