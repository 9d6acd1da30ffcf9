/*
 * Answers size queries by running TextEngine's layout and remembers each result under a byte
 * string built from the inputs, so a repeated question skips the layout.
 */
#include "engine/backend/sdl/SdlTextService.h"

#include <cstring>

namespace kw {

Vec2 SdlTextService::Measure(const TextStyle& style, std::string_view text, float wrapWidth) {
    if (text.empty()) return {};
    const float wrapAt = style.wrap && wrapWidth > 0 ? wrapWidth : 0.f;
    std::string key;
    key.reserve(text.size() + style.font.size() + 24);
    key.append(text).append("\x1f").append(style.font).append("\x1f");
    // Alignment stays out of the key because Lay never reads it. Wrap width is keyed in
    // sixteenths: 100.03 and 100.05 both become 1600.
    const int ints[4] = {style.fontSize, static_cast<int>(style.fontStyle), style.richText ? 1 : 0,
                         static_cast<int>(wrapAt * 16)};
    key.append(reinterpret_cast<const char*>(ints), sizeof ints);
    key.append(reinterpret_cast<const char*>(&style.lineSpacing), sizeof style.lineSpacing);
    if (auto it = m_memo.find(key); it != m_memo.end()) return it->second;
    if (m_memo.size() > 4096) m_memo.clear();
    const Vec2 size = m_engine->Lay(style, text, Color::White(), style.fontSize, wrapAt).size;
    m_memo.emplace(std::move(key), size);
    return size;
}

}  // namespace kw
