#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dunmoor/friend.pb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "src/config/ChestCfg.h"
#include "src/config/EventCfg.h"

namespace kindwater {

class MainUI;

// Buying chests in the main window: the price, the event roll, the log lines and the effect
// (power, an item stack flown into the bag, or a buff).
class ChestOpen {
public:
    static constexpr int32_t LogKeep = 39;
    static constexpr int32_t BagCapacity = 12;
    static inline const std::vector<std::string> TutorialEvents = {"钓鱼", "小朋友"};

    // The click on an unlocked chest: refused with a notice when power is short.
    static void Buy(MainUI& ui, const ChestCfg& chest);
    // Rolls and starts the event of the chest with this level; no cost is taken here.
    static void OpenChest(MainUI& ui, int32_t level);
    static const EventCfg* GetEvent(MainUI& ui, int32_t level);
    // Starts the event routine for a given event (the advert reward grants with cost 0).
    static void AddEvent(MainUI& ui, const std::string& id, int32_t cost);
    static kw::Routine OpenChestCoro(MainUI& ui, std::string id, int32_t cost);

    static RpcData::Item* FindItemData(const std::string& id);
    // The active bag slot showing this item.
    static kw::GameObject* FindItem(MainUI& ui, const std::string& id);

    // Items in a stack of this budget: rounded half to even, capped by limit, never below 1.
    static int32_t StackSize(int32_t cost, int32_t itemCost, int32_t limit);
    // The first pair whose weight reaches r, taking off the weights passed; null past the end.
    static const EventCfg* PickWeighted(const std::vector<std::pair<const EventCfg*, int32_t>>& pairs,
                                        int32_t r);
    // Drops the oldest lines until at most keep remain.
    static void TrimLog(MainUI& ui, int32_t keep = LogKeep);
    static void AddLogLine(MainUI& ui, const std::string& text);
};

}  // namespace kindwater
