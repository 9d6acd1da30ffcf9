#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "src/config/ChestCfg.h"
#include "src/config/EventCfg.h"
#include "src/gameplay/InFlight.h"

namespace kindwater {

class CommonGroup;
class ItemCfg;
class MainUI;

// Buying chests in the main window, and the state of the rolls: the price, the event roll,
// the event log, and the effect (power, an item stack flown into the bag, or a buff). The
// window hands in its event log and the bag's cells from its template.
class ChestOpen {
public:
    static constexpr int32_t LogKeep = 39;
    static constexpr int32_t BagCapacity = 12;
    // With every bag stack taken, a purchase is warned about first; pressed again within
    // this time it goes ahead.
    static constexpr double kBagFullConfirmSeconds = 3.0;
    static inline const std::vector<std::string> TutorialEvents = {"钓鱼", "小朋友"};

    ChestOpen(MainUI& window, CommonGroup& events, const std::vector<kw::Ref<kw::Transform>>& cells);

    // The click on an unlocked chest: refused with a notice when power is short, and refused
    // with an error before anything is spent when its events weigh nothing. True when bought.
    bool Buy(const ChestCfg& chest);
    // Rolls and starts the event of the chest with this level; no cost is taken here.
    void OpenChest(int32_t level);
    const EventCfg* GetEvent(int32_t level);
    // Starts the event routine for a given event (the advert reward grants with cost 0).
    void AddEvent(const std::string& id, int32_t cost);
    kw::Routine OpenChestCoro(std::string id, int32_t cost);

    // The chest list saw this chest unlocked: the dearest one seen is kept.
    void SeeUnlocked(const ChestCfg& chest);
    // The best unlocked chest seen since the window opened; kept when merits fall again.
    const ChestCfg* CurrentChest() const { return m_currentChest; }
    // Gives every account item, in order, the next cell of the bag.
    void AssignCells();
    const std::map<std::string, kw::Ref<kw::Transform>>& ItemSlots() const { return itemSlots; }
    int32_t Index() const { return index; }

    // The sum of the weights of the chest's events; a missing event row counts nothing.
    static int32_t TotalWeight(const ChestCfg& chest);
    // Items in a stack of this budget: rounded half to even, capped by limit, never below 1.
    static int32_t StackSize(int32_t cost, int32_t itemCost, int32_t limit);
    // The first pair whose weight reaches r, taking off the weights passed; null past the end.
    static const EventCfg* PickWeighted(const std::vector<std::pair<const EventCfg*, int32_t>>& pairs,
                                        int32_t r);
    // Drops the oldest lines until at most keep remain.
    void TrimLog(int32_t keep = LogKeep);
    void AddLogLine(const std::string& text);
    int32_t LogCount() const;
    // The creatures of rolls whose icons are still flying to the bag.
    InFlight& Flying() { return m_flying; }
    const InFlight& Flying() const { return m_flying; }

private:
    double m_bagFullWarnedAt = -1e9;
    // One routine per kind of event.
    void PowerGift();
    void GrantBuff(const EventCfg& e);
    kw::Routine FlyStack(const ItemCfg& r, int32_t num);
    // True when the bag has no room for this item: all cells taken and it is not shown.
    bool BagFull(const std::string& itemId) const;
    // The cell the item flies to, given one when it has none; null when there is none to give.
    kw::Transform* CellFor(const std::string& itemId);

    MainUI& m_window;
    CommonGroup& m_events;
    const std::vector<kw::Ref<kw::Transform>>& m_cells;
    const ChestCfg* m_currentChest = nullptr;
    InFlight m_flying;
    std::vector<std::string> GuideEvents;
    int32_t index = 0;
    std::map<std::string, kw::Ref<kw::Transform>> itemSlots;
};

}  // namespace kindwater
