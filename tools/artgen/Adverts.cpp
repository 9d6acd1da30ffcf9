#include "tools/artgen/Adverts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/artgen/Icons.h"

namespace artgen {
namespace {

constexpr int kSize = 720;

void Gradient(Image& img, const Rgba& top, const Rgba& bottom) {
    img.Paint([](float, float) { return 1.f; }, [&](float, float y) { return Mix(top, bottom, y / img.height()); });
}

// Everything below a gently waving line, shaded downwards.
void Band(Image& img, float base, float amp, float phase, const Rgba& top, const Rgba& bottom) {
    img.Paint([&](float x, float y) { return Coverage(base + amp * std::sin(x * 0.013f + phase) - y); },
              [&](float, float y) { return Mix(top, bottom, std::clamp((y - base) / (img.height() - base), 0.f, 1.f)); });
}

void Glyph(Image& img, const EmojiFont& font, const char* g, float x, float y, float size) {
    DrawGlyph(img, font.Render(g), x, y, size);
}

// A soft paper frame so the picture sits on the advert's panel like a print; the corners take
// the panel's own colour.
void Frame(Image& img) {
    img.Paint([](float x, float y) { return Coverage(-RoundRectDistance(x, y, 6, 6, kSize - 12, kSize - 12, 36)); },
              [](float, float) { return Hex(0xF3EBDD); });
    img.RoundRectOutline(6, 6, kSize - 12, kSize - 12, 36, 10, Hex(0xFFFBF2, 0.9f));
}

// A pavilion with upturned eaves: pillars, a wall with a dark door, and a curved tiled roof.
void Pavilion(Image& img, float cx, float base, float w, float h, const Rgba& wall, const Rgba& pillar,
              const Rgba& roof, const Rgba& roofEdge) {
    const float top = base - h;
    img.RoundRect(cx - w * 0.42f, top + h * 0.35f, w * 0.84f, h * 0.65f, 4, wall, Mix(wall, Hex(0x000000), 0.15f));
    for (float f : {-0.38f, -0.13f, 0.13f, 0.38f})
        img.RoundRect(cx + w * f - w * 0.025f, top + h * 0.35f, w * 0.05f, h * 0.65f, 3, pillar, Mix(pillar, Hex(0x000000), 0.2f));
    img.RoundRect(cx - w * 0.09f, top + h * 0.6f, w * 0.18f, h * 0.4f, 6, Hex(0x3A2A22), Hex(0x2A1E18));
    // The roof: a band between two curves that rise at both ends.
    img.Paint(
        [&](float x, float y) {
            const float u = (x - cx) / (w * 0.62f);
            if (std::abs(u) > 1) return 0.f;
            const float lift = 0.18f * h * u * u * u * u;
            const float lower = top + h * 0.38f - lift, upper = top + h * 0.05f - lift * 0.4f + h * 0.12f * u * u;
            return std::min(Coverage(y - lower), Coverage(upper - y)) * Coverage((std::abs(u) - 1) * w * 0.62f);
        },
        [&](float, float y) { return Mix(roof, roofEdge, std::clamp((y - top) / (h * 0.38f), 0.f, 1.f)); });
    img.RoundRect(cx - w * 0.2f, top - h * 0.02f, w * 0.4f, h * 0.08f, 6, roofEdge, roof);
}

// Warm evening over a lotus pond, with a tea house on the far shore and tea on the jetty.
Image LotusTea(const EmojiFont& font) {
    Image img(kSize, kSize);
    Gradient(img, Hex(0xF8D9B4), Hex(0xFBEEDC));
    img.Circle(540, 170, 70, Hex(0xFFF3D6), Hex(0xFBE3B8));
    Band(img, 330, 10, 0.4f, Hex(0x9CC7A4), Hex(0x7FB08E));
    Band(img, 380, 6, 1.9f, Hex(0x8FC4C2), Hex(0x4F8E98));
    Pavilion(img, 230, 345, 250, 190, Hex(0xF2E2C4), Hex(0x9A6A44), Hex(0x3E6F66), Hex(0x2C524B));
    Glyph(img, font, "🌳", 450, 320, 110);
    constexpr std::array<std::array<float, 3>, 5> lotuses{{{110, 470, 86}, {230, 540, 70}, {590, 480, 92}, {470, 600, 64}, {660, 610, 56}}};
    for (const auto& [x, y, s] : lotuses) Glyph(img, font, "🪷", x, y, s);
    img.RoundRect(300, 600, 300, 40, 12, Hex(0xB58A5E), Hex(0x8E6440));
    Glyph(img, font, "🫖", 380, 560, 96);
    Glyph(img, font, "🍵", 500, 575, 70);
    Frame(img);
    return img;
}

// A bright morning on the river: volunteers, a full sack of litter and the fish swimming free.
Image RiverCleanUp(const EmojiFont& font) {
    Image img(kSize, kSize);
    Gradient(img, Hex(0xCFE8F3), Hex(0xEEF6E8));
    Band(img, 260, 14, 0.2f, Hex(0xA9D39B), Hex(0x86BE7C));
    img.Paint([](float x, float y) { return Coverage(std::abs(y - (430 + 30 * std::sin(x * 0.01f))) - 110); },
              [](float, float y) { return Mix(Hex(0x9ED3DF), Hex(0x4D92A8), std::clamp((y - 320) / 220.f, 0.f, 1.f)); });
    for (int i = 0; i < 8; ++i) img.Ellipse(90.f + i * 80, 400.f + 50 * std::sin(i * 1.7f), 30, 3, Hex(0xFFFFFF, 0.35f));
    Glyph(img, font, "🐟", 250, 440, 80);
    Glyph(img, font, "🐠", 470, 470, 70);
    Glyph(img, font, "🧑‍🤝‍🧑", 200, 220, 150);
    Glyph(img, font, "🧹", 360, 230, 100);
    Glyph(img, font, "🗑️", 560, 230, 110);
    Glyph(img, font, "♻️", 610, 620, 90);
    Glyph(img, font, "🌿", 110, 630, 90);
    Frame(img);
    return img;
}

// Lanterns over the temple courtyard at dusk, sweets and red envelopes on the stalls.
Image TempleFair(const EmojiFont& font) {
    Image img(kSize, kSize);
    Gradient(img, Hex(0x6B4A7A), Hex(0xE8A878));
    Pavilion(img, 360, 520, 460, 300, Hex(0xE8C9A0), Hex(0xB0342C), Hex(0x4A3A3A), Hex(0x2E2424));
    img.Paint([](float x, float y) { return Coverage(std::abs(y - (90 + 0.0004f * (x - 360) * (x - 360))) - 2); },
              [](float, float) { return Hex(0x3A2A2A); });
    for (int i = 0; i < 6; ++i) {
        const float x = 70.f + i * 116;
        Glyph(img, font, "🏮", x, 130 + 0.0004f * (x - 360) * (x - 360), 72);
    }
    Band(img, 520, 4, 0.0f, Hex(0xC98E5E), Hex(0xA06A44));
    Glyph(img, font, "🍡", 120, 590, 90);
    Glyph(img, font, "🥮", 260, 610, 80);
    Glyph(img, font, "🧧", 460, 600, 86);
    Glyph(img, font, "🎐", 610, 590, 86);
    Frame(img);
    return img;
}

}  // namespace

void BuildAdvertAtlas(const EmojiFont& font, FileSet& files) {
    Atlas atlas("Ads");
    atlas.Add("lotus_tea", LotusTea(font));
    atlas.Add("river_cleanup", RiverCleanUp(font));
    atlas.Add("temple_fair", TempleFair(font));
    atlas.Write(files, 2 * (kSize + 2) + 2);
}

}  // namespace artgen
