#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace kw {

// A text split into code points, each with the colour it shows in: the base colour, or the
// colour of the innermost <color=#RRGGBB> / <color=#RRGGBBAA> tag around it. A tag that does
// not parse is shown as written.
struct RichChar {
    char32_t codepoint = 0;
    Color color;
};

class RichText {
public:
    static std::vector<RichChar> Parse(std::string_view text, bool richText, Color base);
    // Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes read as U+FFFD.
    static char32_t DecodeUtf8(std::string_view text, size_t& i);
    static void AppendUtf8(std::string& out, char32_t cp);
};

}  // namespace kw
