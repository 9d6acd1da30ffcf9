#pragma once
#include <cstdint>
#include <string>

namespace kindwater {

// The player's statistics, counted into the live account as play happens.
class Statistics {
public:
    static void OnRelease(const std::string& species, const std::string& mapId, int32_t count);
    static void OnMerit(int64_t merit);
    static void OnChest(const std::string& chestId);
    static void OnAdvert();
    // Once per tick: time played, the first play date and the best title.
    static void OnTick();
};

}  // namespace kindwater
