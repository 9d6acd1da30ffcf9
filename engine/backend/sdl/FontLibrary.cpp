/*
 * Turns a font name, a style and a pixel size into the SDL_ttf faces a text is drawn with. Faces
 * runs two cached steps: Resolve maps name and style to a font file or to bytes in memory, and
 * Open makes a TTF_Font from that source at one pixel size. Failures are cached like successes, so
 * a missing font is looked up and logged once per key. The library owns the handles in a FaceSet
 * and closes them in its destructor.
 */
#include "engine/backend/sdl/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/assets/Font.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace kw {
namespace {
bool Bold(FontStyle s) { return s == FontStyle::Bold || s == FontStyle::BoldAndItalic; }
bool Italic(FontStyle s) { return s == FontStyle::Italic || s == FontStyle::BoldAndItalic; }
}  // namespace

// When SDL_ttf does not start, m_ok stays false and Faces returns a set of null faces.
FontLibrary::FontLibrary() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("SDL_ttf did not start: ", TTF_GetError());
        return;
    }
    m_ok = true;
}

FontLibrary::~FontLibrary() {
    // A failed open is stored as null, hence the check. Faces over shipped bytes close here while
    // m_keepAlive, a member, still holds those bytes.
    for (auto& [key, font] : m_open)
        if (font) TTF_CloseFont(font);
    if (m_emoji) TTF_CloseFont(m_emoji);
    // TTF stays initialised: other libraries and later instances share it.
}

bool FontLibrary::Match(const std::string& pattern, std::string& file, int& index) {
    static FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return false;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return false;
    // The configuration's rules and then the defaults must fill the pattern in before FcFontMatch
    // compares it.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    // This finds the nearest font, not an exact one, so success does not prove that the family is
    // installed.
    FcPattern* match = FcFontMatch(config, pat, &result);
    bool ok = false;
    if (match) {
        FcChar8* f = nullptr;
        int idx = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f) {
            // f points into match, so the path is copied before match is destroyed.
            file = reinterpret_cast<const char*>(f);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &idx) != FcResultMatch) idx = 0;
            index = idx;
            ok = true;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return ok;
}

const FontLibrary::Source& FontLibrary::Resolve(const std::string& font, FontStyle style) {
    const auto key = std::make_pair(font, style);
    auto it = m_sources.find(key);
    if (it != m_sources.end()) return it->second;
    Source src;
    std::string family = font.empty() ? kDefaultFamily : font;
    std::string faceStyle;
    if (!font.empty() && font.find('/') != std::string::npos) {
        // An asset path: a .fontref names a family, a shipped file brings its own bytes.
        if (Font* asset = Resources::Load<Font>(font)) {
            if (asset->isSystemFont()) {
                family = asset->family();
                faceStyle = asset->style();
            } else {
                // SDL_ttf goes on reading from this memory while a face is open, so m_keepAlive
                // holds the bytes for the library's lifetime.
                src.bytes = std::make_shared<std::string>(asset->fileBytes());
                m_keepAlive.push_back(src.bytes);
                src.found = true;
            }
        } else {
            Log::Warning("Font asset ", font, " not found; using ", kDefaultFamily);
            family = kDefaultFamily;
        }
    }
    if (!src.found) {
        // A style named by the font asset wins over the requested one. The default family in Bold
        // becomes "Noto Sans CJK SC:style=Bold".
        std::string pattern = family;
        if (!faceStyle.empty()) pattern += ":style=" + faceStyle;
        else if (Bold(style) && Italic(style)) pattern += ":style=Bold Italic";
        else if (Bold(style)) pattern += ":style=Bold";
        else if (Italic(style)) pattern += ":style=Italic";
        src.found = Match(pattern, src.file, src.index);
        if (!src.found) Log::Warning("No font matches ", pattern);
    }
    // A face that is not itself bold (a shipped file, or a family without one) is emboldened.
    const std::string& file = src.file;
    // Judged by file name: a match on "NotoSansCJK-Regular.ttc" for Bold is emboldened. A shipped
    // file leaves the name empty, so it counts as not bold.
    const bool fileIsBold = file.find("Bold") != std::string::npos || faceStyle.find("Bold") != std::string::npos;
    src.syntheticBold = Bold(style) && !fileIsBold;
    src.syntheticItalic = Italic(style) && file.find("Italic") == std::string::npos &&
                          file.find("Oblique") == std::string::npos;
    // Map entries do not move, so the returned reference survives later insertions.
    return m_sources.emplace(key, std::move(src)).first->second;
}

TTF_Font* FontLibrary::Open(const Source& src, int pixelSize) {
    if (!src.found) return nullptr;
    // Bytes have no path, so their address names them; m_keepAlive never lets go of them, so no
    // other font can take that address. The synthetic flags belong in the key because the style is
    // set on the handle itself.
    const std::string id = src.bytes ? "mem:" + std::to_string(reinterpret_cast<uintptr_t>(src.bytes.get())) : src.file;
    const auto key = std::make_tuple(id, src.index, pixelSize, src.syntheticBold, src.syntheticItalic);
    auto it = m_open.find(key);
    if (it != m_open.end()) return it->second;
    TTF_Font* f = nullptr;
    if (src.bytes) {
        SDL_RWops* rw = SDL_RWFromConstMem(src.bytes->data(), static_cast<int>(src.bytes->size()));
        // The 1 hands rw to SDL_ttf, which closes it with the font or when opening fails.
        f = TTF_OpenFontIndexRW(rw, 1, pixelSize, src.index);
    } else {
        f = TTF_OpenFontIndex(src.file.c_str(), pixelSize, src.index);
    }
    if (!f) {
        Log::Warning("Could not open the font ", src.file, ": ", TTF_GetError());
    } else {
        int flags = TTF_STYLE_NORMAL;
        if (src.syntheticBold) flags |= TTF_STYLE_BOLD;
        if (src.syntheticItalic) flags |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(f, flags);
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    m_open[key] = f;
    return f;
}

FaceSet FontLibrary::Faces(const std::string& font, FontStyle style, int pixelSize) {
    FaceSet set;
    if (!m_ok) return set;
    if (pixelSize < 1) pixelSize = 1;
    set.primary = Open(Resolve(font, style), pixelSize);
    // The default family stands in for CJK glyphs. An empty name has already resolved to it, so
    // the same handle serves twice.
    set.cjk = font.empty() ? set.primary : Open(Resolve("", style), pixelSize);
    // One attempt per library, whatever its outcome; later calls reuse m_emoji, null or not.
    if (!m_emojiTried) {
        m_emojiTried = true;
        std::string file;
        int index = 0;
        // The nearest match may be an ordinary text font, so the file name must confirm that it is
        // an emoji font.
        if (Match(kEmojiFamily, file, index) && file.find("Emoji") != std::string::npos) {
            // A bitmap colour font has fixed strikes; asking for its size picks the strike.
            m_emojiStrike = 109;
            m_emoji = TTF_OpenFontIndex(file.c_str(), m_emojiStrike, index);
            if (!m_emoji) Log::Warning("Could not open the emoji font ", file, ": ", TTF_GetError());
        } else {
            Log::Warning("No colour emoji font found; emoji show as missing glyphs");
        }
    }
    set.emoji = m_emoji;
    if (m_emoji) {
        // Emoji sit in the em square: scale the strike's line height to the text's em.
        const int h = TTF_FontHeight(m_emoji);
        // At 32 pixels, a strike 128 high gives 32 * 1.1 / 128 = 0.275.
        set.emojiScale = h > 0 ? static_cast<float>(pixelSize) * 1.1f / static_cast<float>(h) : 1.f;
    }
    return set;
}

}  // namespace kw
