#pragma once
#include <string>
#include <vector>

#include "engine/services/HouseAdvert.h"

namespace kw {

// How the house advert network behaves, from the object "Network" of "Settings/Ads.json" in the
// shipped assets. Every value has a default, so a missing or broken file still serves adverts.
struct HouseAdSettings {
    float advertSeconds = 15.f;  // how long an advert runs before it earns its reward
    float initDelay = 0.5f;      // SDK start-up
    float loadDelay = 1.5f;      // a load until the advert is there
    float cacheDelay = 0.5f;     // union SDK: from "loaded" until the video is cached
    float noFillRate = 0.f;      // share of loads answered with no advert, 0 to 1
    unsigned seed = 1;           // the network's own draws; the game's generator is left alone
    std::vector<HouseAdvert> adverts;

    // Reads the file at path; a missing file gives the defaults, a broken one logs and does too.
    static HouseAdSettings FromFile(const std::string& path);
    // Parses the text of the whole settings document (the object "Network" inside it).
    static HouseAdSettings FromText(const std::string& text, const std::string& source);
    // <resources>/Settings/Ads.json
    static std::string DefaultPath();
};

}  // namespace kw
