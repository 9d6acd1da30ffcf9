#pragma once
#include <string>

#include "tools/artgen/Atlas.h"
#include "tools/artgen/EmojiFont.h"
#include "tools/artgen/Palette.h"

namespace artgen {

// How one icon is drawn: an emoji glyph, optionally recoloured, on a soft round (or rounded
// square) background of a tone.
struct IconStyle {
    IconStyle(std::string glyph_ = {}, Tone tone_ = Tone::Paper, float hue_ = 0, float saturation_ = 1, float value_ = 1,
              float glyphScale_ = 1, bool square_ = false, std::string badge_ = {})
        : glyph(std::move(glyph_)), tone(tone_), hue(hue_), saturation(saturation_), value(value_), glyphScale(glyphScale_),
          square(square_), badge(std::move(badge_)) {}

    std::string glyph;
    Tone tone;
    float hue, saturation, value;  // recolouring of the glyph
    float glyphScale;              // of the glyph box
    bool square;                   // rounded square instead of a disc
    std::string badge;             // a small second glyph at the lower right
};

Image RenderIcon(const EmojiFont& font, const IconStyle& style, int size);
// The soft round (or rounded-square) ground of an icon in a tone; clear for Tone::None.
Image IconBackground(Tone tone, bool square, int size);
// An SVG picture (drawn on a size × size canvas, see Svg.h) over the round ground of a tone,
// with the same soft shadow the glyph icons have.
Image RenderPictureIcon(const std::string& svgPath, Tone tone, int size);
// The glyph fitted into a box of size × size, centred, keeping its aspect.
void DrawGlyph(Image& into, const Image& glyph, float cx, float cy, float box, float opacity = 1.f, bool shadow = true);

// Items, Species, Chests, Buffs, Maps (icons and pictures) and Common, from the tables.
void BuildIconAtlases(const EmojiFont& font, const std::string& assetsDir, FileSet& files);

}  // namespace artgen
