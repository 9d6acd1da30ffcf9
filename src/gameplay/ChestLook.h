#pragma once
#include <cstdint>

#include "src/config/ChestCfg.h"
#include "src/config/LevelCfg.h"
#include "src/ui/framework/BaseSlot.h"

namespace kindwater {

// How a chest button reads at a glance: its price in the header's short number form, dimmed
// when the player cannot afford it, and, while locked, the title that opens it.
class ChestLook {
public:
    // The template's price colour, and rose for a price above the stock.
    static constexpr const char* kAffordColor = "#8A5A12";
    static constexpr const char* kDearColor = "#B5452F";

    static void Show(BaseSlot& slot, const ChestCfg& chest, bool locked, int64_t power);
    static void ShowPrice(BaseSlot& slot, const ChestCfg& chest, int64_t power);
    // The first title on the upward chain whose level opens the chest; none past its end.
    static const LevelCfg* OpeningTitle(const ChestCfg& chest);
};

}  // namespace kindwater
