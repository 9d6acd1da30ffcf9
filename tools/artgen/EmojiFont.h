#pragma once
#include <string>

#include "tools/artgen/Image.h"

typedef struct _TTF_Font TTF_Font;

namespace artgen {

// The colour emoji face, opened at its one bitmap strike. Glyphs come back cropped to their
// visible pixels so that every icon can be fitted to its box the same way.
class EmojiFont {
public:
    // Finds "Noto Color Emoji" through fontconfig; throws when it is not installed.
    EmojiFont();
    ~EmojiFont();
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    bool Has(const std::string& utf8) const;
    // Throws when the face has no glyph for the text.
    Image Render(const std::string& utf8) const;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    TTF_Font* m_font = nullptr;
};

}  // namespace artgen
