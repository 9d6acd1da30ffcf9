#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/config/ItemCfg.h"
#include "src/config/LevelCfg.h"
#include "src/config/MapCfg.h"
#include "src/gameplay/Buff.h"

namespace kindwater {

// What the player is told at the moment a release or a title changes things: why a release
// did harm (once per released stack), and a banner with the sound of a title reached.
class ReleaseFeedback {
public:
    // The reason a release of this item at this map under these buffs costs merit, translated;
    // empty when it does not. A buff that forced the sign is named before the place.
    static std::string HarmReason(const ItemCfg& item, const MapCfg& map, const std::vector<std::shared_ptr<Buff>>& buffs);
    // Shows the reason on the banner when there is one.
    static void ExplainHarm(const ItemCfg& item, const MapCfg& map, const std::vector<std::shared_ptr<Buff>>& buffs);

    // A higher title than before: the banner with its name, power rate and cap, and a bell.
    static void TitleReached(const LevelCfg& title);
    static std::string TitleText(const LevelCfg& title);
};

}  // namespace kindwater
