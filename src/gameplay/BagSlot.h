#pragma once
#include <cstdint>
#include <string>

#include "dunmoor/friend.pb.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "src/gameplay/DragState.h"
#include "src/ui/framework/BaseGridHandler.h"

namespace kindwater {

class MainUI;

// One stack of the bag. Pressing takes one item, holding takes more, dragging it onto the
// map's release area and letting go there releases the taken items for merits.
class BagSlot : public BaseGridHandler {
public:
    static constexpr float HoldStart = 0.3f;  // hold time before the second item is taken
    static constexpr float HoldStep = 0.05f;  // then one more item per step

    kw::Ref<kw::Image> Icon;
    kw::Ref<kw::Text> Name;
    kw::Ref<kw::Text> Num;
    kw::Ref<kw::GameObject> MainNode;
    kw::Ref<kw::GameObject> DragNode;
    kw::Ref<kw::Text> Name2;
    kw::Ref<kw::GameObject> NumTip;
    kw::Ref<kw::GameObject> DropTip;
    int32_t dragNum = 1;
    DragState state = DragState::none;
    float delay = 0;
    std::string itemName;
    // Points into the account's item list, which owns it.
    RpcData::Item* item = nullptr;
    // While dragging: the slot that shows the rest of the stack in the bag.
    kw::Ref<BagSlot> slot;

    const std::string& Id() const;

    void Awake() override;
    void Update() override;
    void SetUp(RpcData::Item* shown);
    void ChangeState(DragState s);

    void OnPointerDown(kw::PointerEventData& e);
    void OnDrag(kw::PointerEventData& e);
    void OnBeginDrag(kw::PointerEventData& e);
    void OnPointerUp(kw::PointerEventData& e);

    // Ends a drag off the release area: the taken items go back into their stack and the bag
    // of window is rebuilt. Nothing while no drag is on.
    void PutBack(MainUI& window);

private:
    MainUI* Window() const;
    // Leaves the drag: the state back to none, the bag's drag slot cleared. Returns the item
    // and the count that were taken.
    RpcData::Item* EndDrag(MainUI& ui, int32_t& count);
    bool ChestShown() const;
    int m_siblingIndex = 0;
};

}  // namespace kindwater
