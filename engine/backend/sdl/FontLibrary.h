#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/DrawList.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace kw {

// The faces one text is drawn with, in the order glyphs look for a home: the style's own
// face, the CJK face, then colour emoji (a bitmap font at one fixed size, scaled per glyph).
struct FaceSet {
    TTF_Font* primary = nullptr;
    TTF_Font* cjk = nullptr;
    TTF_Font* emoji = nullptr;
    float emojiScale = 1.f;  // emoji glyph pixels to text pixels
};

// Fonts through SDL_ttf: system families found with fontconfig, font assets through
// Resources (a .fontref names a family; a shipped file is read from its bytes).
class FontLibrary {
public:
    static constexpr const char* kDefaultFamily = "Noto Sans CJK SC";
    static constexpr const char* kEmojiFamily = "Noto Color Emoji";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool ok() const { return m_ok; }
    // The faces for a style at a pixel size (the em). Null members when a font is missing.
    FaceSet Faces(const std::string& font, FontStyle style, int pixelSize);

    // A fontconfig pattern ("Noto Sans CJK SC:style=Bold") to a file and face index.
    static bool Match(const std::string& pattern, std::string& file, int& index);

private:
    struct Source {
        std::string file;                        // a font file on disk, or
        std::shared_ptr<std::string> bytes;      // a shipped font's bytes
        int index = 0;
        bool syntheticBold = false;
        bool syntheticItalic = false;
        bool found = false;
    };
    const Source& Resolve(const std::string& font, FontStyle style);
    TTF_Font* Open(const Source& src, int pixelSize);

    bool m_ok = false;
    std::map<std::pair<std::string, FontStyle>, Source> m_sources;
    std::map<std::tuple<std::string, int, int, bool, bool>, TTF_Font*> m_open;
    std::vector<std::shared_ptr<std::string>> m_keepAlive;
    TTF_Font* m_emoji = nullptr;
    int m_emojiStrike = 0;
    bool m_emojiTried = false;
};

}  // namespace kw
