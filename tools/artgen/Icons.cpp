/*
 * Draws the game's icons and packs them into atlases, mostly from table rows. An icon is built in
 * layers on one image: the toned ground, a shadow, the glyph or picture, and possibly a badge, so
 * the drawing order matters. RenderIcon takes its foreground from the emoji font, and
 * RenderPictureIcon takes it from an SVG file. BuildIconAtlases prefers pictures for creatures and
 * species and falls back to a paw print when one is absent. It also runs the chest, buff and map
 * builders, which fill the same file set.
 */
#include "tools/artgen/Icons.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "tools/artgen/Emblems.h"
#include "tools/artgen/Maps.h"
#include "tools/artgen/Stalls.h"
#include "tools/artgen/Svg.h"
#include "tools/artgen/Tables.h"

namespace artgen {
namespace {

// The thresholds are inclusive and tested from the highest down: 10000 is Rose, 9999 is Jade and
// 999 is Paper.
Tone RarityTone(int cost) {
    if (cost >= 50000) return Tone::Gold;
    if (cost >= 10000) return Tone::Rose;
    if (cost >= 1000) return Tone::Jade;
    return Tone::Paper;
}

// Each species is shown by one of its creatures, on a ground that says where it lives.
struct SpeciesPicture {
    // Names a file under Art/Items without its extension, and may differ from the species key, as
    // with turtle and pond_turtle.
    const char* item;
    Tone tone;
};
const std::map<std::string, SpeciesPicture>& SpeciesPictures() {
    static const std::map<std::string, SpeciesPicture> s = {
        {"carp", {"carp", Tone::Jade}},          {"catfish", {"catfish", Tone::Jade}},
        {"loach", {"loach", Tone::Jade}},        {"turtle", {"pond_turtle", Tone::Jade}},
        {"frog", {"bullfrog", Tone::Jade}},      {"crab", {"mitten_crab", Tone::Sea}},
        {"shrimp", {"river_shrimp", Tone::Sea}}, {"bird", {"sparrow", Tone::Paper}},
        {"rabbit", {"hare", Tone::Paper}},       {"snail", {"river_snail", Tone::Jade}},
        {"seafish", {"yellow_croaker", Tone::Sea}}, {"sturgeon", {"sturgeon", Tone::Sea}},
    };
    return s;
}

// Leading digits are enough, so "12x" gives 12. Empty, non-numeric and overflowing text throws
// inside stoi and becomes 0 here.
int ToInt(const std::string& s) {
    try {
        return std::stoi(s);
    } catch (...) {
        return 0;
    }
}

}  // namespace

void DrawGlyph(Image& into, const Image& glyph, float cx, float cy, float box, float opacity, bool shadow) {
    // The longer side decides the scale, so the glyph fits the box both ways: 128 × 64 in a box of
    // 64 becomes 64 × 32.
    const float k = box / std::max(glyph.width(), glyph.height());
    const float w = glyph.width() * k, h = glyph.height() * k;
    if (shadow) {
        // A little room around the glyph so its blurred shadow is not clipped.
        const int pad = 8;
        Image padded(glyph.width() + pad * 2, glyph.height() + pad * 2);
        padded.Draw(glyph, pad, pad, glyph.width(), glyph.height());
        const Image s = padded.Shadow(6, colour::kShadow);
        // The padding was added in glyph pixels, so it is scaled by k before being subtracted.
        // That keeps the shadow aligned with the glyph, apart from the deliberate drop of 4% of
        // the box.
        into.Draw(s, cx - w / 2 - pad * k, cy - h / 2 - pad * k + box * 0.04f, padded.width() * k, padded.height() * k, opacity * 0.8f);
    }
    into.Draw(glyph, cx - w / 2, cy - h / 2, w, h, opacity);
}

Image IconBackground(Tone tone, bool square, int size) {
    Image img(size, size);
    // The clear image still has the full size, so callers can draw on it without a special case.
    if (tone == Tone::None) return img;
    const float c = size * 0.5f;
    const ToneColours t = ColoursOf(tone);
    Image base(size, size);
    // A radius of 43% leaves a margin for the shadow: at size 128 the disc reaches 55 pixels from
    // the centre, with about 9 to spare.
    const float r = size * 0.43f;
    if (square) base.RoundRect(c - r, c - r, 2 * r, 2 * r, size * 0.18f, t.light, t.mid);
    else base.Circle(c, c, r, t.light, t.mid);
    // The ground is drawn on its own image first because Shadow works from a finished image's
    // alpha. The shadow must go down before the ground that covers it.
    img.Draw(base.Shadow(size * 0.06f, colour::kShadow), 0, size * 0.025f, size, size);
    img.Draw(base, 0, 0, size, size);
    // A thin rim in the deep tone, and a paper-white highlight along the top.
    Rgba rim = t.deep;
    rim.a = 0.55f;
    // Either way the rim lies inside the edge. For the disc, the line's centre is moved in by half
    // its width, so its outer side meets the radius r.
    if (square) img.RoundRectOutline(c - r, c - r, 2 * r, 2 * r, size * 0.18f, size * 0.022f, rim);
    else
        img.Paint([&](float x, float y) { return Coverage(std::fabs(std::hypot(x - c, y - c) - r + size * 0.011f) - size * 0.011f); },
                  [&](float, float) { return rim; });
    // Three factors multiply: a disc slightly smaller than the ground, a fade from a point above
    // the centre that ends 0.7 r away, and a peak strength of 35%. The inner disc keeps the light
    // off the rim.
    img.Paint([&](float x, float y) {
                  const float d = std::hypot(x - c, y - (c - r * 0.55f));
                  return Coverage(std::hypot(x - c, y - c) - r * 0.86f) * std::clamp(1.f - d / (r * 0.7f), 0.f, 1.f) * 0.35f;
              },
              [](float, float) { return Hex(0xFFFFFF); });
    return img;
}

Image RenderIcon(const EmojiFont& font, const IconStyle& st, int size) {
    Image img = IconBackground(st.tone, st.square, size);
    const float c = size * 0.5f;
    Image glyph = font.Render(st.glyph);
    // Neutral settings skip the conversion to hue and back. This must precede DrawGlyph, since
    // recolouring the finished icon would change the ground too.
    if (st.hue != 0 || st.saturation != 1 || st.value != 1) glyph.Recolour(st.hue, st.saturation, st.value);
    // A glyph without a ground may fill more of the icon: at size 128 its box is 115.2 pixels
    // instead of 76.8, before glyphScale.
    const float box = size * (st.tone == Tone::None ? 0.9f : 0.6f) * st.glyphScale;
    DrawGlyph(img, glyph, c, c, box);
    if (!st.badge.empty()) {
        const Image badge = font.Render(st.badge);
        // Drawn last so that it covers the main glyph. Its box runs from 57% to 87% of the icon
        // each way, and the style's recolouring does not touch it.
        DrawGlyph(img, badge, size * 0.72f, size * 0.72f, size * 0.3f);
    }
    return img;
}

Image RenderPictureIcon(const std::string& svgPath, Tone tone, int size) {
    Image img = IconBackground(tone, false, size);
    // Unlike a glyph, the picture is neither cropped nor fitted, so the margins in the SVG canvas
    // decide how large it looks on the ground.
    const Image picture = RasterizeSvg(svgPath, size, size);
    // The same soft shadow an emoji glyph casts, a little below the drawing.
    img.Draw(picture.Shadow(size * 0.045f, colour::kShadow), 0, size * 0.03f, size, size, 0.8f);
    img.Draw(picture, 0, 0, size, size);
    return img;
}

void BuildIconAtlases(const EmojiFont& font, const std::string& assetsDir, FileSet& files) {
    constexpr int kIcon = 128;

    // Creatures are drawn by hand: assets/Art/Items/<id>.svg, at 1x for the bag and 2x for the
    // creature book (ItemsLarge/<id>).
    Atlas items("Items"), itemsLarge("ItemsLarge");
    for (const auto& row : ReadTable(assetsDir, "ItemCfg")) {
        if (row.size() < 4) continue;
        // The Icon column names the sprite: "Items/<name>".
        const std::string& icon = row[3];
        const auto slash = icon.find('/');
        // Rows whose icon belongs to another folder are left out. "Items/carp" has its slash at 5
        // and yields the sprite name "carp".
        if (slash == std::string::npos || icon.substr(0, slash) != "Items") continue;
        const std::string sprite = icon.substr(slash + 1);
        const Tone tone = RarityTone(row.size() > 7 ? ToInt(row[7]) : 0);
        // The file is found by the row's id, but the atlas entry is named after the Icon column.
        // The two may differ, so keep them apart.
        const std::string svg = assetsDir + "/Art/Items/" + row[0] + ".svg";
        if (!std::filesystem::exists(svg)) {
            // A creature the table gained before its picture was drawn still gets an icon.
            std::fprintf(stderr, "artgen: no picture %s for ItemCfg row '%s'; drawing a paw print\n", svg.c_str(), row[0].c_str());
            items.Add(sprite, RenderIcon(font, {"🐾", tone}, kIcon));
            itemsLarge.Add(sprite, RenderIcon(font, {"🐾", tone}, kIcon * 2));
            continue;
        }
        items.Add(sprite, RenderPictureIcon(svg, tone, kIcon));
        // Rendered afresh from the SVG at 256 pixels rather than enlarged from the small icon,
        // which would blur it.
        itemsLarge.Add(sprite, RenderPictureIcon(svg, tone, kIcon * 2));
    }
    items.Write(files, 1100);
    itemsLarge.Write(files, 2048);

    Atlas species("Species");
    for (const auto& row : ReadTable(assetsDir, "SpeciesCfg")) {
        if (row.empty()) continue;
        const auto it = SpeciesPictures().find(row[0]);
        // An unlisted species leaves the path empty, and the test below then skips the row before
        // the end iterator could be dereferenced.
        const std::string svg = it == SpeciesPictures().end() ? std::string() : assetsDir + "/Art/Items/" + it->second.item + ".svg";
        if (svg.empty() || !std::filesystem::exists(svg)) {
            std::fprintf(stderr, "artgen: no picture for SpeciesCfg row '%s'; drawing a paw print\n", row[0].c_str());
            species.Add(row[0], RenderIcon(font, {"🐾", Tone::Paper}, kIcon));
            continue;
        }
        species.Add(row[0], RenderPictureIcon(svg, it->second.tone, kIcon));
    }
    species.Write(files, 1100);

    BuildChestAtlas(font, assetsDir, files);
    BuildBuffAtlas(assetsDir, files);

    Atlas common("Common");
    // The values are positional: glyph, tone, hue, saturation, value, glyph scale, square, badge.
    // Entries with a badge therefore spell out the neutral 0, 1, 1, 1, false before it.
    const std::vector<std::pair<std::string, IconStyle>> commons = {
        {"power", {"⚡", Tone::None}},
        {"merit", {"🪷", Tone::None}},
        {"pray", {"🙏", Tone::None}},
        {"lock", {"🔒", Tone::None}},
        {"hand", {"👆", Tone::None}},
        {"star", {"⭐", Tone::None}},
        {"clock", {"⏳", Tone::None}},
        {"check", {"✔", Tone::None, 100, 0.6f, 0.9f}},
        {"close", {"✖", Tone::Paper, 0, 0.35f, 0.75f, 0.7f}},
        {"bag", {"🎒", Tone::Paper}},
        {"chest", {"🎁", Tone::Gold}},
        {"map", {"🗺", Tone::Jade}},
        {"ad", {"📺", Tone::Gold}},
        {"ad_power", {"⚡", Tone::Gold, 0, 1, 1, 1, false, "📺"}},
        {"ad_merit", {"🪷", Tone::Jade, 0, 1, 1, 1, false, "📺"}},
        {"settings", {"⚙", Tone::Paper}},
        {"sound", {"🔊", Tone::Paper}},
        {"music", {"🎵", Tone::Paper}},
        {"cloud", {"☁", Tone::Sea}},
        {"rank", {"🏆", Tone::Gold}},
        {"info", {"📜", Tone::Paper}},
        {"book", {"📖", Tone::Paper}},
    };
    for (const auto& [name, st] : commons) common.Add(name, RenderIcon(font, st, kIcon));
    common.Write(files, 1100);

    BuildMapAtlas(assetsDir, files);
}

}  // namespace artgen
