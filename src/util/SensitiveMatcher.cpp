#include "src/util/SensitiveMatcher.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "engine/core/Log.h"

namespace kindwater {
namespace {

// A trie node while compiling; children are (alphabet index, node) sorted by index.
struct BuildNode {
    bool end = false;
    std::vector<std::pair<uint16_t, int32_t>> kids;
};

}  // namespace

SensitiveMatcher::SensitiveMatcher() : m_code(65536, 0), m_base(1, 0), m_check(1, -1) {}

void SensitiveMatcher::Compile(const std::vector<std::u16string>& words) {
    m_first.fill(0);
    m_single.fill(0);
    m_pair.fill(0);
    m_triple.fill(0);
    std::fill(m_code.begin(), m_code.end(), 0);
    m_words = 0;

    std::vector<BuildNode> nodes(1);
    uint32_t nextCode = 1;
    for (const auto& word : words) {
        if (word.empty()) continue;
        // Give every unit of the word an alphabet index first, so a word that does not fit
        // the alphabet leaves the trie untouched.
        bool fits = true;
        for (char16_t unit : word) {
            if (m_code[unit] != 0) continue;
            if (nextCode > 0xFFFF) {
                fits = false;
                break;
            }
            m_code[unit] = static_cast<uint16_t>(nextCode++);
        }
        if (!fits) {
            kw::Log::Error("SensitiveMatcher: the word list uses every 16-bit code unit; a word is left out");
            continue;
        }
        int32_t at = 0;
        bool shadowed = false;
        for (char16_t unit : word) {
            const uint16_t code = m_code[unit];
            auto& kids = nodes[static_cast<size_t>(at)].kids;
            auto it = std::lower_bound(kids.begin(), kids.end(), code,
                                       [](const auto& kid, uint16_t c) { return kid.first < c; });
            if (it != kids.end() && it->first == code) {
                at = it->second;
            } else {
                const auto child = static_cast<int32_t>(nodes.size());
                kids.insert(it, {code, child});
                nodes.emplace_back();
                at = child;
            }
            if (nodes[static_cast<size_t>(at)].end) {
                shadowed = true;  // a shorter word already ends here
                break;
            }
        }
        if (shadowed) continue;
        auto& last = nodes[static_cast<size_t>(at)];
        last.end = true;
        last.kids.clear();  // longer words through here can never be reached
        ++m_words;
    }

    // The filters come from the pruned trie, so a shadowed word sets no bit.
    std::vector<char16_t> unitOf(nextCode, 0);
    for (size_t unit = 0; unit < m_code.size(); ++unit) {
        if (m_code[unit] != 0) unitOf[m_code[unit]] = static_cast<char16_t>(unit);
    }
    for (const auto& [code, child] : nodes[0].kids) {
        const char16_t first = unitOf[code];
        Set(m_first, first);
        const auto& one = nodes[static_cast<size_t>(child)];
        if (one.end) Set(m_single, first);
        for (const auto& [code2, child2] : one.kids) {
            const char16_t second = unitOf[code2];
            const auto& two = nodes[static_cast<size_t>(child2)];
            if (two.end) Set(m_pair, PairHash(first, second));
            for (const auto& kid : two.kids) Set(m_triple, TripleHash(first, second, unitOf[kid.first]));
        }
    }

    // Lay the trie out breadth first: each node's children go at its base + their index, in
    // the first place where all of their slots are free.
    m_base.assign(1, 0);
    m_check.assign(1, -2);  // the root's own slot is taken
    auto grow = [this](size_t size) {
        if (size > m_check.size()) {
            m_base.resize(size, 0);
            m_check.resize(size, -1);
        }
    };
    size_t firstFree = 1;
    std::deque<std::pair<int32_t, int32_t>> queue{{0, 0}};  // (build node, slot)
    while (!queue.empty()) {
        const auto [node, slot] = queue.front();
        queue.pop_front();
        const auto& build = nodes[static_cast<size_t>(node)];
        if (build.end) {
            m_base[static_cast<size_t>(slot)] = -1;
            continue;
        }
        if (build.kids.empty()) continue;  // an emptied trie: the root alone
        while (firstFree < m_check.size() && m_check[firstFree] != -1) ++firstFree;
        const size_t lowest = build.kids.front().first;
        size_t base = firstFree > lowest ? firstFree - lowest : 1;
        for (;; ++base) {
            grow(base + build.kids.back().first + 1);
            bool free = true;
            for (const auto& kid : build.kids) {
                if (m_check[base + kid.first] != -1) {
                    free = false;
                    break;
                }
            }
            if (free) break;
        }
        m_base[static_cast<size_t>(slot)] = static_cast<int32_t>(base);
        for (const auto& kid : build.kids) {
            const size_t at = base + kid.first;
            m_check[at] = slot;
            queue.emplace_back(kid.second, static_cast<int32_t>(at));
        }
    }
}

}  // namespace kindwater
