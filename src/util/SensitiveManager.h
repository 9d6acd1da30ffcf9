#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/Manager.h"
#include "src/util/SensitiveMatcher.h"

namespace kindwater {

// The words a player may not write, from the table SensitiveCfg, and random display names.
// Texts are matched as 16-bit code units, exactly (no case folding): scanning from the left,
// at each position the shortest listed word that starts there is starred and the scan goes on
// after it. The tree is the word list as added; searches run on a flat automaton compiled
// from it on the first search after a change.
class SensitiveManager : public Manager<SensitiveManager> {
public:
    struct Node {
        char16_t Char = u' ';
        bool IsEnd = false;
        std::unique_ptr<std::map<char16_t, std::unique_ptr<Node>>> Nodes;  // made on the first child
    };

    std::unique_ptr<Node> Root;
    std::vector<std::string> NamesPath;  // localization terms of random names

    // Builds the tree from SensitiveCfg, then waits one frame as every manager does.
    kw::Routine Init(kw::Component* host) override;

    // Adds a word given in UTF-8, without its spaces.
    void AddWord(std::string_view word);
    // Adds the characters below node, marking the last one as a word end.
    void AddNode(Node* node, std::u16string_view chars);

    // The text with every found word replaced by as many '*' as it has code units. Text
    // outside the found words is kept byte for byte. index is not used.
    std::string Search(int index, std::string_view Word);
    std::u16string Search(int index, std::u16string_view Word);
    // True when the text holds no listed word: exactly when Search would star nothing.
    bool SearchSent(int index, std::string_view Word);
    bool SearchSent(int index, std::u16string_view Word);

    // The translation of a random term of NamesPath; empty (and an error logged) when it is empty.
    std::string GetRandomName();

    // The UTF-16 code units of a UTF-8 text; a malformed byte reads as U+FFFD. False when the
    // text had such a byte.
    static bool ToUnits(std::string_view utf8, std::u16string& out);

private:
    const SensitiveMatcher& Compiled();

    SensitiveMatcher m_matcher;
    bool m_dirty = true;
    std::u16string m_units;  // scratch for UTF-8 searches
};

}  // namespace kindwater
