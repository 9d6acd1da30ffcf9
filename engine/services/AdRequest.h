#pragma once
#include <string>
#include <vector>

namespace kw {

// What a mobile-ads load asks for; the house network serves every request alike.
struct AdRequest {
    std::vector<std::string> keywords;
};

}  // namespace kw
