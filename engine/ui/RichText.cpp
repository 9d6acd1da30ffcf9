/*
 * Turns label text into coloured code points, and code points back into UTF-8. Parse walks the
 * bytes once with a stack of colours whose bottom entry is the base colour: a valid colour tag
 * changes the stack and yields no characters, and everything else goes through DecodeUtf8.
 * AppendUtf8 is the reverse step and keeps no state of its own.
 */
#include "engine/ui/RichText.h"

namespace kw {

char32_t RichText::DecodeUtf8(std::string_view s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Needs i below s.size() on entry. A stray continuation byte, or a sequence cut off by the end
    // of the text, uses up one byte, so the loop in Parse still advances.
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<size_t>(len);
    return cp;
}

void RichText::AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC takes this branch and becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::vector<RichChar> RichText::Parse(std::string_view text, bool richText, Color base) {
    std::vector<RichChar> out;
    out.reserve(text.size());
    std::vector<Color> stack{base};
    for (size_t i = 0; i < text.size();) {
        if (richText && text[i] == '<') {
            const std::string_view rest = text.substr(i);
            if (rest.starts_with("</color>")) {
                // The base colour is never popped, so stack.back() stays valid after an unmatched
                // closing tag, which is dropped from the output.
                if (stack.size() > 1) stack.pop_back();
                i += 8;
                continue;
            }
            if (rest.starts_with("<color=#")) {
                const size_t close = rest.find('>');
                Color c;
                if (close != std::string_view::npos && Color::FromHex(rest.substr(8, close - 8), c)) {
                    // The tag's alpha combines with the label's own, as a fade must reach both.
                    c.a *= base.a;
                    stack.push_back(c);
                    i += close + 1;
                    continue;
                }
            }
        }
        const char32_t cp = DecodeUtf8(text, i);
        out.push_back({cp, stack.back()});
    }
    return out;
}

}  // namespace kw
