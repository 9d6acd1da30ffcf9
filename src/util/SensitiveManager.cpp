#include "src/util/SensitiveManager.h"

#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "src/config/ConfigManager.h"
#include "src/config/SensitiveCfg.h"
#include "src/util/MathG.h"

namespace kindwater {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes the UTF-8 sequence at s[i]; returns its length in bytes (1 for a malformed byte,
// which reads as U+FFFD, so every byte of the text belongs to exactly one character).
size_t Decode(const unsigned char* s, size_t n, size_t i, char32_t& cp) {
    const unsigned char b = s[i];
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF && i + 1 < n && Continuation(s[i + 1])) {
        cp = (char32_t(b & 0x1F) << 6) | (s[i + 1] & 0x3F);
        return 2;
    }
    if ((b & 0xF0) == 0xE0 && i + 2 < n && Continuation(s[i + 1]) && Continuation(s[i + 2])) {
        const char32_t c = (char32_t(b & 0x0F) << 12) | (char32_t(s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
        if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
            cp = c;
            return 3;
        }
    }
    if (b >= 0xF0 && b <= 0xF4 && i + 3 < n && Continuation(s[i + 1]) && Continuation(s[i + 2]) &&
        Continuation(s[i + 3])) {
        const char32_t c = (char32_t(b & 0x07) << 18) | (char32_t(s[i + 1] & 0x3F) << 12) |
                           (char32_t(s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            cp = c;
            return 4;
        }
    }
    cp = kReplacement;
    return 1;
}

// How many bytes of the word have their high bit set, when only high bits can be set (a
// multiply sums the bytes; no popcount instruction is assumed).
size_t HighBits(uint64_t highOnly) { return static_cast<size_t>(((highOnly >> 7) * 0x0101010101010101ull) >> 56); }

size_t UnitCount(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

// Walks the tree, collecting each word up to its first end: that end always wins.
void CollectWords(const SensitiveManager::Node& node, std::u16string& prefix, std::vector<std::u16string>& out) {
    if (!node.Nodes) return;
    for (const auto& [unit, child] : *node.Nodes) {
        prefix.push_back(unit);
        if (child->IsEnd) out.push_back(prefix);
        else CollectWords(*child, prefix, out);
        prefix.pop_back();
    }
}

}  // namespace

bool SensitiveManager::ToUnits(std::string_view utf8, std::u16string& out) {
    // Never more units than bytes; written through a pointer and cut to size at the end.
    out.resize(utf8.size());
    char16_t* d = out.data();
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    bool wellFormed = true;
    size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            // Runs of ASCII go eight bytes at a time.
            uint64_t chunk;
            if (i + 8 <= n && (std::memcpy(&chunk, s + i, 8), !(chunk & 0x8080808080808080ull))) {
                for (int k = 0; k < 8; ++k) d[k] = s[i + k];
                d += 8;
                i += 8;
            } else {
                *d++ = b;
                ++i;
            }
            continue;
        }
        // The common case of Chinese text first: three bytes, one unit.
        if ((b & 0xF0) == 0xE0 && i + 2 < n && Continuation(s[i + 1]) && Continuation(s[i + 2])) {
            const char32_t c = (char32_t(b & 0x0F) << 12) | (char32_t(s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
                *d++ = static_cast<char16_t>(c);
                i += 3;
                continue;
            }
        }
        char32_t cp;
        const size_t bytes = Decode(s, n, i, cp);
        if (bytes == 1) wellFormed = false;
        i += bytes;
        if (cp < 0x10000) {
            *d++ = static_cast<char16_t>(cp);
        } else {
            cp -= 0x10000;
            *d++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *d++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    }
    out.resize(static_cast<size_t>(d - out.data()));
    return wellFormed;
}

kw::Routine SensitiveManager::Init(kw::Component* host) {
    Root = std::make_unique<Node>();
    m_dirty = true;
    for (const SensitiveCfg* row : ConfigManager::GetConfigList<SensitiveCfg>()) AddWord(row->Value);
    Compiled();
    co_await Manager::Init(host);
}

void SensitiveManager::AddWord(std::string_view word) {
    std::u16string units;
    ToUnits(word, units);
    std::erase(units, u' ');
    if (units.empty()) return;
    if (!Root) Root = std::make_unique<Node>();
    AddNode(Root.get(), units);
}

void SensitiveManager::AddNode(Node* node, std::u16string_view chars) {
    if (!node) return;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (!node->Nodes) node->Nodes = std::make_unique<std::map<char16_t, std::unique_ptr<Node>>>();
        auto& slot = (*node->Nodes)[chars[i]];
        if (!slot) {
            slot = std::make_unique<Node>();
            slot->Char = chars[i];
        }
        if (i + 1 == chars.size()) slot->IsEnd = true;
        node = slot.get();
    }
    m_dirty = true;
}

const SensitiveMatcher& SensitiveManager::Compiled() {
    if (m_dirty) {
        std::vector<std::u16string> words;
        if (Root) {
            std::u16string prefix;
            CollectWords(*Root, prefix, words);
        }
        m_matcher.Compile(words);
        m_dirty = false;
    }
    return m_matcher;
}

std::u16string SensitiveManager::Search(int, std::u16string_view Word) {
    std::u16string out(Word);
    Compiled().Scan(Word, [&](SensitiveMatcher::Match m) {
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(m.start), m.length, u'*');
        return true;
    });
    return out;
}

bool SensitiveManager::SearchSent(int, std::u16string_view Word) {
    bool clean = true;
    Compiled().Scan(Word, [&](SensitiveMatcher::Match) { return clean = false; });
    return clean;
}

std::string SensitiveManager::Search(int, std::string_view Word) {
    const SensitiveMatcher& matcher = Compiled();
    if (matcher.Empty()) return std::string(Word);
    const bool wellFormed = ToUnits(Word, m_units);
    std::vector<SensitiveMatcher::Match> found;
    matcher.Scan(m_units, [&](SensitiveMatcher::Match m) {
        found.push_back(m);
        return true;
    });
    if (found.empty()) return std::string(Word);

    // Copy the original bytes of every character outside the found words; a character with
    // any starred unit becomes one '*' per unit, so the length in code units is kept.
    std::string out;
    out.reserve(Word.size());
    const auto* s = reinterpret_cast<const unsigned char*>(Word.data());
    const size_t n = Word.size();
    size_t unit = 0;
    size_t runStart = 0;  // first byte not yet copied
    size_t next = 0;      // the first found word not yet passed
    size_t i = 0;
    while (i < n && next < found.size()) {
        if (wellFormed) {
            // Up to the character that holds the next word's first unit, only units need
            // counting: a byte starts a character unless it continues one, and a four-byte
            // character is two units.
            const size_t target = found[next].start;
            while (i + 8 <= n) {
                uint64_t x;
                std::memcpy(&x, s + i, 8);
                constexpr uint64_t high = 0x8080808080808080ull;
                const uint64_t continuation = x & ~(x << 1) & high;
                const uint64_t fourByte = x & (x << 1) & (x << 2) & (x << 3) & high;
                const size_t units = 8 - HighBits(continuation) + HighBits(fourByte);
                if (unit + units > target) break;
                unit += units;
                i += 8;
            }
            while (i < n) {
                const size_t units = (s[i] & 0xC0) != 0x80 ? (s[i] >= 0xF0 ? 2 : 1) : 0;
                if (unit + units > target) break;
                unit += units;
                ++i;
            }
        }
        char32_t cp;
        const size_t bytes = Decode(s, n, i, cp);
        const size_t units = UnitCount(cp);
        if (found[next].start < unit + units) {
            out.append(Word.substr(runStart, i - runStart));
            out.append(units, '*');
            runStart = i + bytes;
            while (next < found.size() && found[next].start + found[next].length <= unit + units) ++next;
        }
        i += bytes;
        unit += units;
    }
    out.append(Word.substr(runStart));
    return out;
}

bool SensitiveManager::SearchSent(int index, std::string_view Word) {
    if (Compiled().Empty()) return true;
    ToUnits(Word, m_units);
    return SearchSent(index, std::u16string_view(m_units));
}

std::string SensitiveManager::GetRandomName() {
    const std::string term = MathG::Random(NamesPath);
    if (term.empty()) return {};
    return kw::Localization::Translate(term);
}

}  // namespace kindwater
