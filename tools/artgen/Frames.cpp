#include "tools/artgen/Frames.h"

#include <cmath>

#include "tools/artgen/Palette.h"
#include "tools/artgen/Svg.h"

namespace artgen {
namespace {

std::array<int, 4> Even(int b) { return {b, b, b, b}; }

}  // namespace

void BuildUiAtlas(const std::string& assetsDir, FileSet& files) {
    Atlas ui("UI");
    const ToneColours paper = ColoursOf(Tone::Paper), gold = ColoursOf(Tone::Gold), rose = ColoursOf(Tone::Rose);
    // The frames drawn by hand, at the size their nine-slice borders were set for: the border
    // covers the shadow margin and the corner radius of each drawing.
    const auto frame = [&](const char* name, int size, int border) {
        ui.Add(name, RasterizeSvg(assetsDir + "/Art/UI/" + name + ".svg", size, size), Even(border));
    };

    // Panels: the window bodies.
    frame("panel", 128, 48);
    frame("panel_jade", 128, 48);
    frame("panel_header", 96, 36);
    frame("panel_dark", 96, 34);

    // Buttons: a pressable body of each tone, and a grey one for what cannot be pressed yet.
    for (const char* name : {"button_jade", "button_gold", "button_paper", "button_rose", "button_grey"}) frame(name, 96, 38);
    frame("button_round", 96, 47);

    // A slider handle: a paper bead with a jade eye, drawn at its size and never stretched.
    {
        Image k(64, 64);
        Image bead(64, 64);
        bead.Circle(32, 30, 24, paper.light, paper.mid);
        k.Draw(bead.Shadow(6, colour::kShadow), 0, 2, 64, 64);
        k.Draw(bead, 0, 0, 64, 64);
        k.Paint([](float x, float y) { return Coverage(std::fabs(std::hypot(x - 32, y - 30) - 23.5f) - 1.2f); },
                [](float, float) { return Hex(0xB99660); });
        k.Circle(32, 30, 8, Hex(0x9ED3B8), Hex(0x4F8F77));
        ui.Add("knob", std::move(k));
    }

    // Bars: a sunken track and the fills drawn into it. Capsules, so the ends stay round.
    {
        Image track(64, 40);
        track.RoundRect(2, 4, 60, 32, 16, Hex(0x3A2E22, 0.55f), Hex(0x5E4D3C, 0.45f));
        track.RoundRectOutline(2, 4, 60, 32, 16, 1.5f, Hex(0xFFF9EC, 0.5f));
        ui.Add("bar_track", std::move(track), {20, 18, 20, 18});
    }
    auto fill = [](const Rgba& top, const Rgba& bottom) {
        Image f(64, 40);
        f.RoundRect(4, 6, 56, 28, 14, top, bottom);
        f.Paint([](float x, float y) { return Coverage(RoundRectDistance(x, y, 10, 9, 44, 9, 4.5f)) * 0.45f; },
                [](float, float) { return Hex(0xFFFFFF); });
        return f;
    };
    ui.Add("bar_fill_gold", fill(gold.light, Hex(0xE0A23A)), {20, 18, 20, 18});
    ui.Add("bar_fill_jade", fill(Hex(0xB7E3C9), Hex(0x4F9A7C)), {20, 18, 20, 18});
    ui.Add("bar_fill_rose", fill(rose.light, Hex(0xB9665A)), {20, 18, 20, 18});

    // Slots: bag cells and list rows, lightly sunken into the panel.
    frame("slot", 96, 30);
    frame("slot_selected", 96, 30);
    frame("row", 96, 28);

    // Notices and tips: dark ink bubbles that sit over anything.
    frame("bubble", 96, 40);
    frame("tag", 64, 20);

    // The modal background: plain ink at a fixed dimness, stretched over the screen.
    {
        Image d(16, 16);
        d.Paint([](float, float) { return 1.f; }, [](float, float) { return Hex(0x1E1812, 0.62f); });
        ui.Add("dim", std::move(d), Even(4));
    }
    // A plain white piece for tinted rectangles and lines.
    {
        Image w(16, 16);
        w.Paint([](float, float) { return 1.f; }, [](float, float) { return Hex(0xFFFFFF); });
        ui.Add("white", std::move(w), Even(4));
    }
    // The tutorial frame: a warm gold glow around a clear centre, framing what to press.
    {
        Image f(128, 128);
        Image ring(128, 128);
        ring.RoundRectOutline(20, 20, 88, 88, 26, 7, Hex(0xFFD66E));
        f.Draw(ring.Shadow(14, Hex(0xFFC24A, 0.95f)), 0, 0, 128, 128);
        f.Draw(ring, 0, 0, 128, 128);
        f.RoundRectOutline(22, 22, 84, 84, 24, 2, Hex(0xFFFBEA, 0.9f));
        ui.Add("guide_frame", std::move(f), Even(52));
    }
    ui.Add("divider", [] {
        Image l(64, 8);
        l.Paint([](float x, float y) { return Coverage(std::fabs(y - 4) - 1.2f) * std::clamp(std::min(x, 64 - x) / 12, 0.f, 1.f); },
                [](float, float) { return Hex(0xC9A774, 0.8f); });
        return l;
    }(), {16, 0, 16, 0});
    {
        // A lock veil over a chest that is not yet open to the player.
        Image v(96, 96);
        v.RoundRect(4, 4, 88, 88, 20, Hex(0x3A2E22, 0.5f), Hex(0x3A2E22, 0.6f));
        ui.Add("veil", std::move(v), Even(30));
    }
    ui.Write(files, 1024);
}

namespace {
// Whether (x, y) lies inside the five-pointed star about (cx, cy), point up.
bool InStar(float x, float y, float cx, float cy, float outer, float inner) {
    float px[10], py[10];
    for (int k = 0; k < 10; ++k) {
        const float r = k % 2 == 0 ? outer : inner;
        const float a = -1.5707963f + 3.14159265f * static_cast<float>(k) / 5.f;
        px[k] = cx + r * std::cos(a);
        py[k] = cy + r * std::sin(a);
    }
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++)
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) inside = !inside;
    return inside;
}

Image Star(int size, const Rgba& top, const Rgba& bottom, const Rgba& rim) {
    Image body(size, size);
    const float c = size / 2.f, outer = size * 0.46f, inner = size * 0.2f;
    auto cover = [&](float shrink) {
        return [=](float x, float y) {
            int hits = 0;  // 4 x 4 samples per pixel
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += InStar(x + (sx + 0.5f) / 4.f, y + (sy + 0.5f) / 4.f, c, c + 1, outer - shrink, inner - shrink * 0.45f);
            return hits / 16.f;
        };
    };
    body.Paint(cover(0), [&](float, float) { return rim; });
    body.Paint(cover(size * 0.05f), [&](float, float y) { return Mix(top, bottom, y / size); });
    Image img(size, size);
    img.Draw(body.Shadow(size * 0.04f, Hex(0x3A2A1A, 0.3f)), 0, size * 0.02f, size, size);
    img.Draw(body, 0, 0, size, size);
    return img;
}
}  // namespace

void BuildStarAtlas(FileSet& files) {
    Atlas res("Res");
    res.Add("starGold", Star(64, Hex(0xFFE27A), Hex(0xE8A93A), Hex(0xA8742A)));
    res.Add("starGreen", Star(64, Hex(0xB8F0A8), Hex(0x4FB870), Hex(0x2F7A48)));
    res.Add("starPink", Star(64, Hex(0xFFC8E0), Hex(0xF06CA8), Hex(0xA83A70)));
    // A water drop for splashes: a pale disc with a bright rim of light at its top.
    Image drop(40, 40);
    drop.Circle(20, 20, 17, Hex(0xE8F7FF), Hex(0x7CC6EA));
    drop.Ellipse(15, 13, 6, 4, Hex(0xFFFFFF, 0.9f));
    res.Add("drop", std::move(drop));
    res.Write(files, 256);
}

}  // namespace artgen
