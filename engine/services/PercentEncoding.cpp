/*
 * Converts paths to and from percent-encoded form one byte at a time, with no knowledge of
 * characters, so a UTF-8 letter of two bytes becomes two escapes.
 */
#include "engine/services/PercentEncoding.h"

#include <cctype>

namespace kw {

std::string PercentEncoding::EncodePath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so bytes above 127 stay valid for isalnum and as table indexes: 0xC3 gives "%C3".
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string PercentEncoding::Decode(const std::string& s) {
    auto value = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10); };
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The length test comes first so both digits exist; "%4" at the end stays as it is. "%2F"
        // gives 2 * 16 + 15 = 47, a slash.
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out.push_back(static_cast<char>(value(s[i + 1]) * 16 + value(s[i + 2])));
            // Skips the digits just used. Decoded output is not scanned again, so "%2541" becomes
            // "%41".
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

}  // namespace kw
