#pragma once
#include <string>

namespace kw {

// One advert of the house network: a picture (a sprite reference, "path:sprite") and a line
// (a localization term).
struct HouseAdvert {
    std::string id;
    std::string picture;
    std::string line;
};

}  // namespace kw
