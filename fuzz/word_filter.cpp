// The word filter: words up to the first NUL byte, one a line, then the text to search. A text
// SearchSent passes comes back from Search unchanged. (The converse does not hold: a listed
// word made of stars is starred into itself.)
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "src/util/SensitiveManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kindwater::fuzz::Quiet();
    const std::string_view input = kindwater::fuzz::Text(data, size);
    const std::size_t split = input.find('\0');
    if (split == std::string_view::npos) return 0;
    kindwater::SensitiveManager::ResetInstance();
    auto* filter = kindwater::SensitiveManager::Instance();
    std::string_view words = input.substr(0, split);
    while (!words.empty()) {
        const std::size_t line = words.find('\n');
        filter->AddWord(words.substr(0, line));
        words = line == std::string_view::npos ? std::string_view{} : words.substr(line + 1);
    }
    const std::string_view text = input.substr(split + 1);
    const std::string starred = filter->Search(0, text);
    if (filter->SearchSent(0, text) && starred != text) std::abort();
    return 0;
}
