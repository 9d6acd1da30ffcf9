#pragma once
#include <string>

#include "engine/assets/Asset.h"

namespace kw {

// A font: either a shipped font file (.ttf, .otf; bytes kept for the text backend) or a
// reference to a system font (.fontref) that the text backend finds through fontconfig.
class Font : public Asset {
public:
    Font(std::string name, std::string family, std::string style, std::string fileBytes);

    // The fontconfig family ("Noto Sans CJK SC"); empty for a shipped file.
    const std::string& family() const { return m_family; }
    // The fontconfig style ("Bold"); may be empty.
    const std::string& style() const { return m_style; }
    const std::string& fileBytes() const { return m_fileBytes; }
    bool isSystemFont() const { return m_fileBytes.empty(); }

private:
    std::string m_family;
    std::string m_style;
    std::string m_fileBytes;
};

}  // namespace kw
