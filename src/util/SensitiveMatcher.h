#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kindwater {

// The word list compiled into a flat automaton: a double-array trie over a compact alphabet,
// with a bit per code unit telling whether any word starts with it. A word that has a shorter
// listed word as its beginning is dropped, since the shorter one always wins.
class SensitiveMatcher {
public:
    // A found word: its first code unit and its length in code units.
    struct Match {
        size_t start = 0;
        size_t length = 0;
    };

    SensitiveMatcher();

    // Replaces the word list. Empty words add nothing.
    void Compile(const std::vector<std::u16string>& words);
    bool Empty() const { return m_words == 0; }
    size_t WordCount() const { return m_words; }

    // Length of the shortest listed word that starts at text[pos], or 0: the walk down the
    // double array.
    size_t MatchAt(std::u16string_view text, size_t pos) const {
        if (!Has(m_first, text[pos])) return 0;
        int32_t state = 0;
        for (size_t i = pos; i < text.size(); ++i) {
            const uint32_t code = m_code[text[i]];
            if (code == 0) return 0;
            const size_t next = static_cast<size_t>(m_base[static_cast<size_t>(state)]) + code;
            if (next >= m_check.size() || m_check[next] != state) return 0;
            state = static_cast<int32_t>(next);
            if (m_base[next] < 0) return i - pos + 1;
        }
        return 0;
    }

    // Scanning from the left, at each position the shortest word that starts there; the scan
    // goes on after it. Calls found(Match) for each and stops early when it returns false.
    // Positions are screened without branching by bits of their first one, two and three
    // units; only the few that pass are walked.
    template <class F>
    void Scan(std::u16string_view text, F&& found) const {
        if (Empty()) return;
        const char16_t* t = text.data();
        const size_t n = text.size();
        size_t pos = 0;
        while (pos + 2 < n) {
            const uint64_t maybe = Bit(m_single, t[pos]) | Bit(m_pair, PairHash(t[pos], t[pos + 1])) |
                                   Bit(m_triple, TripleHash(t[pos], t[pos + 1], t[pos + 2]));
            if (!maybe) {
                ++pos;
                continue;
            }
            const size_t length = MatchAt(text, pos);
            if (length == 0) {
                ++pos;
                continue;
            }
            if (!found(Match{pos, length})) return;
            pos += length;
        }
        while (pos < n) {
            const size_t length = MatchAt(text, pos);
            if (length == 0) {
                ++pos;
                continue;
            }
            if (!found(Match{pos, length})) return;
            pos += length;
        }
    }

private:
    using Bits = std::array<uint64_t, 1024>;  // one bit per 16-bit value
    static uint64_t Bit(const Bits& bits, uint32_t value) { return bits[value >> 6] >> (value & 63) & 1; }
    static bool Has(const Bits& bits, uint32_t value) { return Bit(bits, value) != 0; }
    static void Set(Bits& bits, uint32_t value) { bits[value >> 6] |= uint64_t{1} << (value & 63); }
    static uint32_t PairHash(char16_t a, char16_t b) { return (a * 0x9E3779B1u ^ b * 0x85EBCA6Bu) >> 16; }
    static uint32_t TripleHash(char16_t a, char16_t b, char16_t c) {
        return (a * 0x9E3779B1u ^ b * 0x85EBCA6Bu ^ c * 0xC2B2AE35u) >> 16;
    }

    Bits m_first{};   // units that start a word
    Bits m_single{};  // units that are a word by themselves
    Bits m_pair{};    // hashes of the words of two units
    Bits m_triple{};  // hashes of the first three units of the longer words
    std::vector<uint16_t> m_code;  // code unit -> alphabet index, 0 for a unit no word holds
    std::vector<int32_t> m_base;   // -1 marks a word end; otherwise children sit at base + code
    std::vector<int32_t> m_check;  // the parent of each slot, -1 when free
    size_t m_words = 0;
};

}  // namespace kindwater
