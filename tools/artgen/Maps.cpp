#include "tools/artgen/Maps.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "tools/artgen/Icons.h"
#include "tools/artgen/Tables.h"

namespace artgen {
namespace {

constexpr int kPicture = 768;

// A gentle sum of sines for hill and shore lines; the phases make each line its own.
float Ridge(float x, float base, float amp, float phase) {
    return base + amp * (0.55f * std::sin(x * 0.011f + phase) + 0.3f * std::sin(x * 0.027f + phase * 2.1f) +
                         0.15f * std::sin(x * 0.061f + phase * 3.7f));
}

void Sky(Image& img, const Rgba& top, const Rgba& bottom) {
    img.Paint([](float, float) { return 1.f; }, [&](float, float y) { return Mix(top, bottom, y / img.height()); });
}

void Hills(Image& img, float base, float amp, float phase, const Rgba& top, const Rgba& bottom) {
    img.Paint([&](float x, float y) { return Coverage(Ridge(x, base, amp, phase) - y); },
              [&](float, float y) { return Mix(top, bottom, std::clamp((y - base + amp) / (img.height() - base + amp), 0.f, 1.f)); });
}

// Soft horizontal light streaks on water; a streak whose middle would fall on land is left out.
void Shimmer(Image& img, float y0, float y1, int count, float seed,
             const std::function<bool(float, float)>& onWater = [](float, float) { return true; }) {
    for (int i = 0; i < count; ++i) {
        const float t = (i + 0.5f) / count;
        const float y = y0 + (y1 - y0) * t;
        const float x = kPicture * (0.5f + 0.4f * std::sin(seed + i * 2.39996f));
        const float half = 26 + 30 * t;
        if (onWater(x - half, y) && onWater(x + half, y)) img.Ellipse(x, y, half, 2.2f + 1.5f * t, Hex(0xFFFFFF, 0.22f));
    }
}

void Mist(Image& img, float y, float thickness, float alpha) {
    img.Paint([&](float, float py) { return std::exp(-std::pow((py - y) / thickness, 2.f)) * alpha; },
              [](float, float) { return Hex(0xFFFBF2); });
}

void Vignette(Image& img) {
    const float c = kPicture * 0.5f;
    img.Paint([&](float x, float y) { return std::clamp((std::hypot(x - c, y - c) / c - 0.75f) * 0.5f, 0.f, 0.25f); },
              [](float, float) { return Hex(0x5A4030); });
}

void Glyph(Image& img, const EmojiFont& font, const char* g, float x, float y, float size, float opacity = 1.f) {
    DrawGlyph(img, font.Render(g), x, y, size, opacity);
}

Image ParkLake(const EmojiFont& font) {
    Image img(kPicture, kPicture);
    Sky(img, Hex(0xFCEBD2), Hex(0xEFF3E0));
    Hills(img, 250, 30, 0.7f, Hex(0xB5D6B0), Hex(0x86BA8E));
    img.Paint([](float x, float y) {
                  const float nx = (x - 384) / 330, ny = (y - 500) / 190;
                  return Coverage((std::sqrt(nx * nx + ny * ny) - 1) * 190);
              },
              [](float, float y) { return Mix(Hex(0xA6D6D2), Hex(0x5E9EA8), std::clamp((y - 310) / 380.f, 0.f, 1.f)); });
    Shimmer(img, 360, 640, 9, 1.3f, [](float x, float y) { return std::hypot((x - 384) / 330, (y - 500) / 190) < 0.95f; });
    Glyph(img, font, "🌳", 110, 250, 130);
    Glyph(img, font, "🌳", 640, 235, 150);
    Glyph(img, font, "🌳", 520, 215, 90);
    Glyph(img, font, "🪷", 250, 560, 60);
    Glyph(img, font, "🪷", 300, 600, 44);
    Glyph(img, font, "🪷", 560, 470, 50);
    Glyph(img, font, "🦆", 430, 420, 64);
    Glyph(img, font, "🌷", 90, 720, 54);
    Glyph(img, font, "🌼", 690, 730, 48);
    Vignette(img);
    return img;
}

Image River(const EmojiFont& font) {
    Image img(kPicture, kPicture);
    Sky(img, Hex(0xF9E7CF), Hex(0xEEF0E4));
    Hills(img, 200, 40, 2.0f, Hex(0xBFCFC3), Hex(0xA9C2B2));
    Hills(img, 250, 28, 4.1f, Hex(0xA3C7A2), Hex(0x8CB98F));
    // The river winds from the far hills to the foreground, widening as it comes.
    auto riverEdge = [](float x, float y) {
        const float t = (y - 230) / 538.f;
        const float centre = 384 + 120 * std::sin(t * 3.2f + 0.4f) * (0.4f + t);
        const float half = 24 + 230 * t * t + 40 * t;
        return std::fabs(x - centre) - half;
    };
    img.Paint([&](float x, float y) { return y < 230 ? 0.f : Coverage(riverEdge(x, y)); },
              [](float, float y) { return Mix(Hex(0xB8DDE0), Hex(0x5F9DB0), std::clamp((y - 230) / 538.f, 0.f, 1.f)); });
    Shimmer(img, 420, 740, 8, 0.2f, [&](float x, float y) { return riverEdge(x, y) < -6; });
    Glyph(img, font, "🌾", 90, 560, 110);
    Glyph(img, font, "🌾", 680, 640, 120);
    Glyph(img, font, "🪨", 600, 470, 60);
    Glyph(img, font, "🪨", 150, 700, 70);
    Glyph(img, font, "🌿", 700, 380, 70);
    Glyph(img, font, "🛶", 400, 330, 70);
    Glyph(img, font, "🌲", 120, 235, 80);
    Vignette(img);
    return img;
}

Image Seaside(const EmojiFont& font) {
    Image img(kPicture, kPicture);
    Sky(img, Hex(0xFBE2C4), Hex(0xFCEFDC));
    img.Circle(540, 190, 70, Hex(0xFFF4D6), Hex(0xF8D38E));
    // The sea, then the wet and the dry sand.
    img.Paint([](float, float y) { return Coverage(300 - y); }, [](float, float y) { return Mix(Hex(0x8EC9D6), Hex(0x4B8EA8), std::clamp((y - 300) / 260.f, 0.f, 1.f)); });
    Shimmer(img, 320, 520, 9, 2.2f);
    img.Paint([](float x, float y) { return Coverage(Ridge(x, 560, 16, 1.1f) - y); },
              [](float, float y) { return Mix(Hex(0xE9D3A8), Hex(0xF5E3BE), std::clamp((y - 540) / 228.f, 0.f, 1.f)); });
    img.Paint([](float x, float y) { return Coverage(std::fabs(y - Ridge(x, 556, 16, 1.1f)) - 3); },
              [](float, float) { return Hex(0xFFFFFF, 0.65f); });
    Glyph(img, font, "⛵", 250, 330, 70);
    Glyph(img, font, "🌴", 660, 520, 170);
    Glyph(img, font, "🐚", 210, 680, 56);
    Glyph(img, font, "🐚", 470, 720, 40);
    Glyph(img, font, "🪸", 90, 610, 60);
    Vignette(img);
    return img;
}

Image Mountain(const EmojiFont& font) {
    Image img(kPicture, kPicture);
    Sky(img, Hex(0xF4EAD8), Hex(0xE6EEE4));
    Hills(img, 210, 90, 0.3f, Hex(0xC3D2C6), Hex(0xAFC4B5));
    Mist(img, 270, 40, 0.6f);
    Hills(img, 330, 70, 2.6f, Hex(0x9DBFA2), Hex(0x86B08F));
    Mist(img, 390, 35, 0.5f);
    Hills(img, 470, 50, 5.2f, Hex(0x7FAE86), Hex(0x6A9D74));
    // A mountain stream across the foreground.
    img.Paint([](float x, float y) { return Coverage(std::fabs(y - (650 + 30 * std::sin(x * 0.012f))) - 34); },
              [](float, float) { return Hex(0x8CC4CF); });
    Shimmer(img, 630, 670, 4, 0.8f, [](float x, float y) { return std::fabs(y - (650 + 30 * std::sin(x * 0.012f))) < 28; });
    for (int i = 0; i < 5; ++i) Glyph(img, font, "🌲", 80 + i * 150.f, 480 - (i % 2) * 30.f, 100 + (i % 3) * 20.f);
    Glyph(img, font, "🍄", 160, 740, 44);
    Glyph(img, font, "🪨", 620, 730, 56);
    Vignette(img);
    return img;
}

Image RicePaddy(const EmojiFont& font) {
    Image img(kPicture, kPicture);
    Sky(img, Hex(0xFCEBCB), Hex(0xF3F1DC));
    Hills(img, 200, 35, 3.3f, Hex(0xB9CFAE), Hex(0xA5C49C));
    // Terraces: each a band of young rice over a thin line of water.
    for (int i = 0; i < 6; ++i) {
        const float y = 250 + i * 88.f;
        const Rgba green = Mix(Hex(0xC7DC8E), Hex(0x86B865), i / 5.f);
        img.Paint([&](float x, float py) { return Coverage(Ridge(x, y, 10, i * 1.7f) - py); }, [&](float, float) { return green; });
        img.Paint([&](float x, float py) { return Coverage(std::fabs(py - Ridge(x, y + 6, 10, i * 1.7f)) - 3); },
                  [](float, float) { return Hex(0xD9EEF0, 0.8f); });
    }
    Glyph(img, font, "🏡", 620, 230, 90);
    for (int i = 0; i < 6; ++i) Glyph(img, font, "🌾", 90 + i * 120.f, 430 + (i % 2) * 170.f, 80);
    Glyph(img, font, "🌾", 380, 710, 90);
    Vignette(img);
    return img;
}

// A three-tier pagoda: cinnabar walls under dark jade roofs with lifted eaves, on a stone base.
Image Pagoda(float s) {
    const int w = static_cast<int>(260 * s), h = static_cast<int>(300 * s);
    Image img(w, h);
    const float cx = w * 0.5f;
    float y = h - 24 * s;
    img.RoundRect(cx - 100 * s, y, 200 * s, 20 * s, 6 * s, Hex(0xE4D9C4), Hex(0xC9BBA0));
    for (int k = 0; k < 3; ++k) {
        const float ww = (110 - 26 * k) * s, wh = (46 - 6 * k) * s;
        y -= wh;
        img.RoundRect(cx - ww / 2, y, ww, wh, 2 * s, Hex(0xC4574A), Hex(0x9E3F35));
        for (int d = -1; d <= 1; ++d)
            img.RoundRect(cx + d * ww * 0.3f - 7 * s, y + wh * 0.3f, 14 * s, wh * 0.55f, 3 * s, Hex(0x6B2A22), Hex(0x4E1E18));
        const float rw = ww * 1.7f, rh = 16 * s;
        y -= rh * 0.8f;
        img.RoundRect(cx - rw / 2, y, rw, rh, rh * 0.5f, Hex(0x58807A), Hex(0x34504C));
        // The eaves turn up at their ends.
        img.Ellipse(cx - rw / 2 + 4 * s, y - 2 * s, 7 * s, 4 * s, Hex(0x58807A));
        img.Ellipse(cx + rw / 2 - 4 * s, y - 2 * s, 7 * s, 4 * s, Hex(0x58807A));
    }
    img.RoundRect(cx - 3 * s, y - 34 * s, 6 * s, 34 * s, 3 * s, Hex(0xC9A24A), Hex(0x9C7A2E));
    img.Circle(cx, y - 38 * s, 7 * s, Hex(0xFFE39A), Hex(0xC9A24A));
    return img;
}

Image TemplePond(const EmojiFont& font) {
    Image img(kPicture, kPicture);
    Sky(img, Hex(0xFBE4C8), Hex(0xF8EEDC));
    Hills(img, 230, 45, 1.9f, Hex(0xC9C8B0), Hex(0xB7BCA4));
    // The temple stands far off among the hills, softened by distance.
    {
        const Image pagoda = Pagoda(0.8f);
        img.Draw(pagoda, 384 - pagoda.width() / 2.f, 300 - pagoda.height() + 6, pagoda.width(), pagoda.height(), 0.92f);
    }
    Mist(img, 275, 30, 0.45f);
    img.Paint([](float, float y) { return Coverage(300 - y); }, [](float, float y) { return Mix(Hex(0xD8C9A8), Hex(0xC9B58F), std::clamp((y - 300) / 468.f, 0.f, 1.f)); });
    // A square pond with a stone rim.
    img.RoundRect(104, 370, 560, 340, 40, Hex(0xE8DCC4), Hex(0xCDBB98));
    img.RoundRect(124, 390, 520, 300, 30, Hex(0x9FD0C8), Hex(0x4F8E8C));
    Shimmer(img, 420, 670, 7, 3.1f, [](float x, float) { return x > 134 && x < 634; });
    Glyph(img, font, "🪷", 230, 480, 64);
    Glyph(img, font, "🪷", 520, 440, 54);
    Glyph(img, font, "🪷", 420, 620, 70);
    Glyph(img, font, "🪷", 200, 640, 44);
    Glyph(img, font, "🏮", 60, 330, 64);
    Glyph(img, font, "🏮", 708, 330, 64);
    Vignette(img);
    return img;
}

struct MapArt {
    IconStyle icon;
    Image (*picture)(const EmojiFont&);
};

const std::map<std::string, MapArt>& MapArts() {
    static const std::map<std::string, MapArt> m = {
        {"park_lake", {{"🦆", Tone::Jade}, ParkLake}},   {"river", {{"🏞", Tone::Sea}, River}},
        {"seaside", {{"🏖", Tone::Sea}, Seaside}},       {"mountain", {{"⛰", Tone::Jade}, Mountain}},
        {"rice_paddy", {{"🌾", Tone::Gold}, RicePaddy}}, {"temple_pond", {{"🪷", Tone::Rose}, TemplePond}},
    };
    return m;
}

std::string SpriteName(const std::string& path) {
    const auto slash = path.find('/');
    return slash == std::string::npos || path.substr(0, slash) != "Maps" ? std::string() : path.substr(slash + 1);
}

}  // namespace

void BuildMapAtlas(const EmojiFont& font, const std::string& assetsDir, FileSet& files) {
    Atlas atlas("Maps");
    std::vector<std::pair<std::string, Image>> icons;
    for (const auto& row : ReadTable(assetsDir, "MapCfg")) {
        if (row.size() < 5) continue;
        MapArt art;
        if (auto it = MapArts().find(row[0]); it != MapArts().end()) art = it->second;
        else {
            std::fprintf(stderr, "artgen: no picture for map '%s'; drawing a plain lake\n", row[0].c_str());
            art = {{"💧", Tone::Sea}, ParkLake};
        }
        if (const std::string map = SpriteName(row[4]); !map.empty()) atlas.Add(map, art.picture(font));
        if (const std::string icon = SpriteName(row[2]); !icon.empty()) icons.emplace_back(icon, RenderIcon(font, art.icon, 160));
    }
    // Pictures three to a row, then the icons together on one shelf below them.
    for (auto& [name, image] : icons) atlas.Add(name, std::move(image));
    atlas.Write(files, 3 * (kPicture + 2) + 2);
}

}  // namespace artgen
