/*
 * Finds the colour emoji face through fontconfig, opens it with SDL_ttf and turns single emoji
 * into cropped float images. Construction either leaves an open font or throws, so Has and Render
 * can use the font without checking it. Render asks Has first, then converts SDL's pixels into the
 * premultiplied form that Image works with.
 */
#include "tools/artgen/EmojiFont.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <stdexcept>

namespace artgen {
namespace {

// The strike size of the face's bitmaps; any other size is scaled by FreeType, badly.
constexpr int kStrike = 109;

std::string FindEmojiFace() {
    std::string path;
    // An empty path is the one failure signal here, and the constructor turns it into an
    // exception.
    if (!FcInit()) return path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Noto Color Emoji"));
    // Both substitutions must run before FcFontMatch, which expects a pattern already completed
    // with configuration rules and defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        // fontconfig always answers with something: take it only when it is the emoji face.
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string(reinterpret_cast<char*>(family)) == "Noto Color Emoji" &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            path = reinterpret_cast<char*>(file);
        // The family and file strings belong to the match, so the path has to be copied out before
        // this call.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

// The first code point of a UTF-8 text.
Uint32 FirstCodePoint(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    if (s.empty()) return 0;
    if (p[0] < 0x80) return p[0];
    if ((p[0] & 0xE0) == 0xC0 && s.size() >= 2) return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    // The bytes E2 9A A1 give 0x2000 | 0x680 | 0x21 = 0x26A1. A sequence cut short falls through
    // to 0.
    if ((p[0] & 0xF0) == 0xE0 && s.size() >= 3) return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    if (s.size() >= 4) return ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    return 0;
}

}  // namespace

EmojiFont::EmojiFont() {
    m_path = FindEmojiFace();
    if (m_path.empty()) throw std::runtime_error("the font \"Noto Color Emoji\" is not installed (Debian: fonts-noto-color-emoji)");
    if (TTF_WasInit() == 0 && TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    m_font = TTF_OpenFont(m_path.c_str(), kStrike);
    if (!m_font) throw std::runtime_error("cannot open " + m_path + ": " + TTF_GetError());
}

EmojiFont::~EmojiFont() {
    if (m_font) TTF_CloseFont(m_font);
    TTF_Quit();
}

// Looks at the first code point alone, so a variation selector or joined emoji after it does not
// affect the answer.
bool EmojiFont::Has(const std::string& utf8) const { return TTF_GlyphIsProvided32(m_font, FirstCodePoint(utf8)) != 0; }

Image EmojiFont::Render(const std::string& utf8) const {
    if (!Has(utf8)) throw std::runtime_error("the emoji face has no glyph for " + utf8);
    SDL_Surface* s = TTF_RenderUTF8_Blended(m_font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) throw std::runtime_error(std::string("cannot render ") + utf8 + ": " + TTF_GetError());
    // The shifts below rely on this fixed layout, whatever format the renderer returned.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) throw std::runtime_error(std::string("cannot convert ") + utf8 + ": " + SDL_GetError());
    Image img(argb->w, argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, which counts bytes and may include padding beyond the width.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const Uint32 p = row[x];
            const float a = ((p >> 24) & 0xFF) / 255.f;
            // Colour is multiplied by alpha as it is stored: full red at alpha 128 becomes about
            // 0.502 in both channels.
            img.at(x, y) = {((p >> 16) & 0xFF) / 255.f * a, ((p >> 8) & 0xFF) / 255.f * a, (p & 0xFF) / 255.f * a, a};
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    int x0, y0, x1, y1;
    // An image with nothing visible gets its full size as bounds, so the crop does not collapse to
    // nothing.
    img.Bounds(x0, y0, x1, y1);
    return img.Crop(x0, y0, x1, y1);
}

}  // namespace artgen
