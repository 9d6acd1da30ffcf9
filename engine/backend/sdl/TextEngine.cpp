/*
 * Lays text out into positioned glyphs and paints them into an ARGB surface. Lay parses the rich
 * text, gives each character a face, measures it and breaks the lines. Rasterise starts from that
 * layout, aligns the lines in the box, gathers neighbouring glyphs into runs and blends each run's
 * picture into place through Composite. Positions are in box pixels until Rasterise subtracts the
 * raster's offset.
 */
#include "engine/backend/sdl/TextEngine.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/RichText.h"

namespace kw {
namespace {
// U+3000 is the ideographic space. Spaces never trigger a wrap and do not count towards a line's
// width at its end, so they may hang past the box.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Ideographs, kana, hangul, full-width forms and emoji may break a line on either side.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// Selectors and joiners carry no glyph of their own in our run-per-face drawing.
bool Invisible(char32_t c) { return c == 0xFE0F || c == 0xFE0E || c == 0x200D || c == 0x200B || c == '\r'; }

TTF_Font* FaceFont(const FaceSet& f, TextEngine::Face face) {
    switch (face) {
        case TextEngine::Face::Primary: return f.primary;
        case TextEngine::Face::Cjk: return f.cjk;
        case TextEngine::Face::Emoji: return f.emoji;
    }
    return nullptr;
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(mathf::Clamp01(v) * 255.f)); }

// Straight-alpha "over" of a white-on-alpha (or colour) glyph surface onto the text surface.
void Composite(SDL_Surface* dst, SDL_Surface* src, int dx, int dy, Color tint, bool keepColours) {
    SDL_Surface* s = src->format->format == SDL_PIXELFORMAT_ARGB8888 ? src
                                                                      : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return;
    SDL_LockSurface(s);
    SDL_LockSurface(dst);
    for (int y = 0; y < s->h; ++y) {
        const int ty = dy + y;
        // Rows and columns outside the target are skipped, so a run may start at a negative
        // position or stick out of a surface that was capped in size.
        if (ty < 0 || ty >= dst->h) continue;
        const auto* sp = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        auto* dp = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + ty * dst->pitch);
        for (int x = 0; x < s->w; ++x) {
            const int tx = dx + x;
            if (tx < 0 || tx >= dst->w) continue;
            const uint32_t p = sp[x];
            float sa = ((p >> 24) & 0xFF) / 255.f * tint.a;
            // Skipping empty pixels also keeps oa above zero for the divisions below.
            if (sa <= 0) continue;
            float sr = ((p >> 16) & 0xFF) / 255.f, sg = ((p >> 8) & 0xFF) / 255.f, sb = (p & 0xFF) / 255.f;
            // Emoji keep their own colours, but the tint's alpha has already been applied to their
            // coverage.
            if (!keepColours) {
                sr = tint.r;
                sg = tint.g;
                sb = tint.b;
            }
            const uint32_t d = dp[tx];
            const float da = ((d >> 24) & 0xFF) / 255.f;
            // Half coverage over half coverage gives 0.5 + 0.5 * 0.5 = 0.75. The colour is then
            // two thirds new and one third old, because the result is stored without premultiplied
            // alpha.
            const float oa = sa + da * (1 - sa);
            const float k = da * (1 - sa);
            const float r = (sr * sa + ((d >> 16) & 0xFF) / 255.f * k) / oa;
            const float g = (sg * sa + ((d >> 8) & 0xFF) / 255.f * k) / oa;
            const float b = (sb * sa + (d & 0xFF) / 255.f * k) / oa;
            dp[tx] = (uint32_t(ToByte(oa)) << 24) | (uint32_t(ToByte(r)) << 16) | (uint32_t(ToByte(g)) << 8) | ToByte(b);
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(s);
    if (s != src) SDL_FreeSurface(s);
}
}  // namespace

TextEngine::Layout TextEngine::Lay(const TextStyle& style, std::string_view text, Color base, int pixelSize,
                                   float wrapWidth) {
    Layout out;
    out.faces = m_fonts.Faces(style.font, style.fontStyle, pixelSize);
    const FaceSet& f = out.faces;
    // Without a primary face the CJK face sets the line metrics. With neither, size 20 gives a
    // line height of 28, before line spacing, and an ascent of 22.
    TTF_Font* primary = f.primary ? f.primary : f.cjk;
    out.lineHeight = (primary ? static_cast<float>(TTF_FontLineSkip(primary)) : pixelSize * 1.4f) * style.lineSpacing;
    out.ascent = primary ? static_cast<float>(TTF_FontAscent(primary)) : pixelSize * 1.1f;

    const std::vector<RichChar> chars = RichText::Parse(text, style.richText, base);
    const bool wrap = style.wrap && wrapWidth > 0;
    int line = 0;
    size_t lineStart = 0;        // first glyph of the current line
    long breakAfter = -1;        // last glyph after which the line may break
    float x = 0;

    // Closes the current line just before glyph end. That can lie before the last glyph laid, and
    // the caller must then move the remaining glyphs to the new line.
    auto finishLine = [&](size_t end) {
        float w = 0;
        for (size_t k = lineStart; k < end; ++k)
            if (!IsSpace(out.glyphs[k].codepoint)) w = std::max(w, out.glyphs[k].x + out.glyphs[k].advance);
        out.lineWidths.push_back(w);
        ++line;
        lineStart = end;
        breakAfter = -1;
    };

    for (const RichChar& rc : chars) {
        const char32_t cp = rc.codepoint;
        if (cp == '\n') {
            finishLine(out.glyphs.size());
            x = 0;
            continue;
        }
        if (Invisible(cp)) continue;
        Glyph g{cp, Face::Primary, 0, 0, line, rc.color};
        TTF_Font* font = f.primary;
        if (!font || !TTF_GlyphIsProvided32(font, cp)) {
            // A character that no face provides stays with the primary face, or with CJK when
            // there is no primary.
            if (f.cjk && TTF_GlyphIsProvided32(f.cjk, cp)) g.face = Face::Cjk;
            else if (f.emoji && TTF_GlyphIsProvided32(f.emoji, cp)) g.face = Face::Emoji;
            else g.face = f.primary ? Face::Primary : Face::Cjk;
            font = FaceFont(f, g.face);
        }
        int minx, maxx, miny, maxy, adv = 0;
        if (font && TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &adv) == 0)
            g.advance = g.face == Face::Emoji ? adv * f.emojiScale : static_cast<float>(adv);
        else
            g.advance = pixelSize * 0.5f;

        // The line must already hold a glyph before it can wrap, so a box narrower than one glyph
        // still gets one glyph per line instead of empty lines.
        if (wrap && x + g.advance > wrapWidth && out.glyphs.size() > lineStart && !IsSpace(cp)) {
            // Break at the last opportunity, or before this glyph when a word is wider than the box.
            const size_t cut = breakAfter >= static_cast<long>(lineStart) ? static_cast<size_t>(breakAfter) + 1 : out.glyphs.size();
            finishLine(cut);
            x = 0;
            // Glyphs after the cut restart at zero on the new line. For "ab cd" with 10 pixel
            // advances and a 45 pixel box, d would end at 50; the cut falls after the space, c
            // moves to 0 and d lands at 10.
            for (size_t k = cut; k < out.glyphs.size(); ++k) {
                out.glyphs[k].line = line;
                out.glyphs[k].x = x;
                x += out.glyphs[k].advance;
            }
            g.line = line;
        }
        if (BreaksAnywhere(cp) && out.glyphs.size() > lineStart) breakAfter = static_cast<long>(out.glyphs.size()) - 1;
        g.x = x;
        x += g.advance;
        out.glyphs.push_back(g);
        if (IsSpace(cp) || BreaksAnywhere(cp)) breakAfter = static_cast<long>(out.glyphs.size()) - 1;
    }
    // The last line is closed here even when it is empty, so an empty text is one line high and a
    // trailing newline adds a line.
    finishLine(out.glyphs.size());
    float widest = 0;
    for (float w : out.lineWidths) widest = std::max(widest, w);
    out.size = {widest, out.lineHeight * static_cast<float>(out.lineWidths.size())};
    return out;
}

TextEngine::Raster TextEngine::Rasterise(const TextStyle& style, std::string_view text, Color base, int pixelSize,
                                         Vec2 box) {
    Raster r;
    const Layout lay = Lay(style, text, base, pixelSize, box.x);
    // Alignment counts row by row: 5 gives h = 2 and v = 1, right and middle.
    const int h = static_cast<int>(style.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int v = static_cast<int>(style.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    const float top = v == 0 ? 0.f : v == 1 ? (box.y - lay.size.y) / 2 : box.y - lay.size.y;
    std::vector<float> lineX(lay.lineWidths.size());
    // The picture covers at least the whole box and grows for overflow. A centred 140 pixel line
    // in a 100 pixel box starts at -20 and ends at 120, so the picture is 140 wide with an offset
    // of -20.
    float minX = 0, maxX = box.x;
    for (size_t i = 0; i < lineX.size(); ++i) {
        const float w = lay.lineWidths[i];
        lineX[i] = h == 0 ? 0.f : h == 1 ? (box.x - w) / 2 : box.x - w;
        minX = std::min(minX, lineX[i]);
        maxX = std::max(maxX, lineX[i] + w);
    }
    // A little room below the last line for descenders of fallback faces.
    const float minY = std::min(0.f, top), maxY = std::max(box.y, top + lay.size.y + lay.lineHeight * 0.15f);
    r.offset = {std::floor(minX), std::floor(minY)};
    constexpr int kMaxSide = 4096;
    // Beyond the cap the picture loses its right or bottom part; the offset, and so the top-left
    // corner, stays the same.
    const int w = std::clamp(static_cast<int>(std::ceil(maxX - r.offset.x)), 1, kMaxSide);
    const int hgt = std::clamp(static_cast<int>(std::ceil(maxY - r.offset.y)), 1, kMaxSide);
    r.surface = SDL_CreateRGBSurfaceWithFormat(0, w, hgt, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r.surface) return r;
    SDL_FillRect(r.surface, nullptr, 0);

    // Consecutive glyphs of one line, face and colour are drawn as one run.
    std::string run;
    for (size_t i = 0; i < lay.glyphs.size();) {
        const Glyph& first = lay.glyphs[i];
        size_t j = i;
        run.clear();
        // Only the first glyph's x places the run; inside it SDL_ttf moves the pen itself.
        while (j < lay.glyphs.size() && lay.glyphs[j].line == first.line && lay.glyphs[j].face == first.face &&
               lay.glyphs[j].color == first.color) {
            RichText::AppendUtf8(run, lay.glyphs[j].codepoint);
            ++j;
        }
        // Advance before the early exits below, so that a run which cannot be drawn is skipped
        // rather than retried forever.
        i = j;
        TTF_Font* font = FaceFont(lay.faces, first.face);
        if (!font) continue;
        // Glyphs are rendered white because Composite takes only their coverage and supplies the
        // run's colour.
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.c_str(), white);
        if (!s) continue;
        const float penX = lineX[static_cast<size_t>(first.line)] + first.x - r.offset.x;
        const float lineTop = top + lay.lineHeight * static_cast<float>(first.line) - r.offset.y;
        if (first.face == Face::Emoji) {
            // This tells the text cache that a picture made in white cannot simply be tinted.
            r.colourGlyphs = true;
            const float k = lay.faces.emojiScale;
            const int sw = std::max(1, static_cast<int>(std::lround(s->w * k)));
            const int sh = std::max(1, static_cast<int>(std::lround(s->h * k)));
            SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888);
            // The stretch needs both surfaces in the same 32-bit format.
            SDL_Surface* src = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            if (scaled && src && SDL_SoftStretchLinear(src, nullptr, scaled, nullptr) == 0) {
                const float emojiAscent = TTF_FontAscent(font) * k;
                Composite(r.surface, scaled, static_cast<int>(std::lround(penX)),
                          static_cast<int>(std::lround(lineTop + lay.ascent - emojiAscent)), first.color, true);
            }
            if (src) SDL_FreeSurface(src);
            if (scaled) SDL_FreeSurface(scaled);
        } else {
            const float faceAscent = static_cast<float>(TTF_FontAscent(font));
            // Faces share one baseline, not one top. With a layout ascent of 18 and a face ascent
            // of 22, the run's picture starts 4 pixels above the line top.
            Composite(r.surface, s, static_cast<int>(std::lround(penX)),
                      static_cast<int>(std::lround(lineTop + lay.ascent - faceAscent)), first.color, false);
        }
        SDL_FreeSurface(s);
    }
    return r;
}

}  // namespace kw
