/*
 * Takes over the given strings; a font without file bytes counts as a system font.
 */
#include "engine/assets/Font.h"

namespace kw {

Font::Font(std::string name, std::string family, std::string style, std::string fileBytes)
    : Asset(std::move(name)), m_family(std::move(family)), m_style(std::move(style)),
      m_fileBytes(std::move(fileBytes)) {}

}  // namespace kw
