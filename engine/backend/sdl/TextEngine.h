#pragma once
#include <string_view>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/core/Math.h"
#include "engine/ui/DrawList.h"

struct SDL_Surface;

namespace kw {

// Lays texts out and rasterises them with the same fonts, so that what a label measures is
// what it draws. Each glyph goes to the first face that has it (the style's face, CJK, emoji):
// Chinese, English and emoji mix in one line.
class TextEngine {
public:
    enum class Face : uint8_t { Primary, Cjk, Emoji };
    struct Glyph {
        char32_t codepoint;
        Face face;
        float x;        // pen position in its line, pixels
        float advance;
        int line;
        Color color;
    };
    struct Layout {
        std::vector<Glyph> glyphs;
        std::vector<float> lineWidths;
        float lineHeight = 0;  // pixels from one line's top to the next
        float ascent = 0;      // the primary face's, for the baseline
        Vec2 size;             // the widest line by all lines, pixels
        FaceSet faces;
    };
    // Where a rasterised text sits: its top-left corner relative to the box's, in pixels
    // (negative when the text overflows the box to the left or top).
    struct Raster {
        SDL_Surface* surface = nullptr;  // ARGB8888, straight alpha; the caller frees it
        Vec2 offset;
        bool colourGlyphs = false;  // some glyph came from the colour emoji face
    };

    explicit TextEngine(FontLibrary& fonts) : m_fonts(fonts) {}

    Layout Lay(const TextStyle& style, std::string_view text, Color base, int pixelSize, float wrapWidth);
    // Rasterises the text aligned in a box of boxSize pixels, wrapped at its width.
    Raster Rasterise(const TextStyle& style, std::string_view text, Color base, int pixelSize, Vec2 boxSize);

    FontLibrary& fonts() { return m_fonts; }

private:
    FontLibrary& m_fonts;
};

}  // namespace kw
