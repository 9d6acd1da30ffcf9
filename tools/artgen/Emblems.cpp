/*
 * Makes one 96-pixel emblem per BuffCfg row by laying a sign over a medallion and packing the
 * results into an atlas. Colour is changed in the SVG text, before rasterizing, so one gold
 * drawing serves several tones. For each row BuffTone picks the tone, InTone rewrites both
 * drawings to it, and the sign is then drawn on top. A row without a sign file keeps its bare
 * medallion, whereas an unreadable medallion file stops the build with an exception.
 */
#include "tools/artgen/Emblems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tools/artgen/Svg.h"
#include "tools/artgen/Tables.h"

namespace artgen {
namespace {

// Each channel is clamped and rounded to the nearest byte, so 0.5 gives 127.5, then 128, printed
// as 80. The buffer holds exactly '#', six digits and the terminator.
std::string HexOf(const Rgba& c, bool upper) {
    char buf[8];
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    std::snprintf(buf, sizeof buf, upper ? "#%02X%02X%02X" : "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement is not scanned again. The text
    // searched for must not be empty.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

Tone BuffTone(int type, float value) {
    if (value < 0) return Tone::Rose;
    return type == 0 ? Tone::Gold : Tone::Jade;
}

std::string InTone(std::string svg, Tone tone) {
    if (tone == Tone::Gold) return svg;
    const ToneColours from = ColoursOf(Tone::Gold), to = ColoursOf(tone);
    // Through placeholders, so a target colour that happens to be another source colour is not
    // swapped twice.
    const Rgba ToneColours::*parts[] = {&ToneColours::light, &ToneColours::mid, &ToneColours::deep};
    // Both letter cases lead to the same mark. A mark holds no '#', so a later colour search
    // cannot match inside it.
    for (int i = 0; i < 3; ++i) {
        const std::string mark = "@tone" + std::to_string(i) + "@";
        ReplaceAll(svg, HexOf(from.*parts[i], true), mark);
        ReplaceAll(svg, HexOf(from.*parts[i], false), mark);
    }
    for (int i = 0; i < 3; ++i) ReplaceAll(svg, "@tone" + std::to_string(i) + "@", HexOf(to.*parts[i], true));
    return svg;
}

void BuildBuffAtlas(const std::string& assetsDir, FileSet& files) {
    constexpr int kSize = 96;
    const std::string art = assetsDir + "/Art/Buffs/";
    const std::string medallion = ReadText(art + "medallion.svg"), harm = ReadText(art + "medallion_harm.svg");
    Atlas buffs("Buffs");
    for (const auto& row : ReadTable(assetsDir, "BuffCfg")) {
        if (row.empty()) continue;
        // A short row or unreadable number counts as 0, and value 0 with type 0 yields the gold
        // tone.
        const float value = row.size() > 7 ? static_cast<float>(std::atof(row[7].c_str())) : 0.f;
        const int type = row.size() > 4 ? std::atoi(row[4].c_str()) : 0;
        const Tone tone = BuffTone(type, value);
        Image emblem = RasterizeSvgText(InTone(value < 0 ? harm : medallion, tone), kSize, kSize, art + "medallion");
        const std::string sign = art + row[0] + ".svg";
        if (std::filesystem::exists(sign))
            emblem.Draw(RasterizeSvgText(InTone(ReadText(sign), tone), kSize, kSize, sign), 0, 0, kSize, kSize);
        else
            std::fprintf(stderr, "artgen: no picture %s; drawing a bare medallion\n", sign.c_str());
        buffs.Add(row[0], std::move(emblem));
    }
    buffs.Write(files, 1100);
}

}  // namespace artgen
