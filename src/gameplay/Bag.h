#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dunmoor/friend.pb.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "src/gameplay/InFlight.h"

namespace kindwater {

class BagSlot;
class CommonGroup;
class MainUI;
class MeritTipSlot;

// The bag of the main window: one slot per account item, the stack the pointer is dragging,
// and releasing it on the map for merits. The window hands in the slot group of its template.
class Bag {
public:
    // The splash where a released creature touches the water, four at most at once.
    static constexpr const char* SplashEffect = "Splash";
    static constexpr int32_t SplashEffectCap = 4;

    Bag(MainUI& window, CommonGroup& slots);

    // Rebuilds every slot from the account's items, in order.
    void Fresh();
    // The one way a bag slot is made: added to the group and set up with an account item.
    // Null (logged) when the slot template cannot be made.
    BagSlot* NewSlot(RpcData::Item& item);
    void RemoveSlot(BagSlot& slot);
    const CommonGroup& Slots() const { return m_slots; }

    // The first account item with this id, or nothing.
    static RpcData::Item* FindItemData(const std::string& id);
    // The first active slot showing this item, or nothing.
    BagSlot* FindItem(const std::string& id) const;

    // The slot being dragged (or held), or nothing.
    BagSlot* DragSlot() const;
    void SetDragSlot(BagSlot* slot);
    // The items the pointer holds: taken from the account's item, not yet released.
    // Null and 0 while nothing is held.
    const RpcData::Item* HeldItem() const;
    int32_t HeldCount() const;
    // Puts a held stack back into its item and rebuilds the bag, as letting go off the map does.
    void PutBackHeld();
    // Adds the held stack to its item in account, a copy of the live account.
    void PutBackInto(RpcData::Account& account) const;

    // The map's release area.
    void MapGridEnter();
    void MapGridExit();

    // Releases count items of an account item at a world position; an item used up leaves the
    // account at once.
    void DropItem(kw::Vec3 position, const RpcData::Item& item, int32_t count);
    kw::Routine DropItemCoro(kw::Vec3 position, std::string itemId, int32_t count);
    // One merit gain or loss: merits, title, chest list and header, and its floating tip. A
    // live tip of the same sign within a tip's height of the position takes it into its total.
    void ShowMeritTip(kw::Vec3 position, int32_t merit);
    // The merits of releases whose icons are still falling.
    const InFlight& Flying() const { return m_flying; }
    // Merit tips closer than this, in the window's units, are one landing spot.
    static constexpr float TipMergeDistance = 64.f;

private:
    // The live tip at this spot that takes this merit, or a new one; nothing without a pool.
    MeritTipSlot* TipAt(kw::Vec3 position, int32_t merit);

    MainUI& m_window;
    CommonGroup& m_slots;
    kw::Ref<BagSlot> m_dragSlot;
    // The tips still up, so a landing can join one instead of piling a new one on top.
    std::vector<kw::Ref<MeritTipSlot>> m_tips;
    InFlight m_flying;
};

}  // namespace kindwater
