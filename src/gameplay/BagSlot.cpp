/*
 * Runs one bag slot through a press, hold and drag. The state goes from none to num on the press,
 * to move when the drag begins, and to drop while Bag says the pointer is over the release area;
 * EndDrag brings it back to none. The pressed slot itself becomes the dragged stack, and a new
 * slot takes its place for what is left. Each item taken moves from item's count to dragNum at
 * once, so their sum stays the same until the stack is put back or released.
 */
#include "src/gameplay/BagSlot.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Canvas.h"
#include "src/audio/AudioManager.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/gameplay/MainUI.h"
#include "src/res/AtlasManager.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {

namespace {

// Id returns a reference, so a slot without an item needs a string that outlives the call.
const std::string kNoId;

void Play(const char* sound, float block) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOnceSingle(sound, block);
}

void Show(const kw::Ref<kw::GameObject>& obj, bool on) {
    if (kw::GameObject* o = obj.Get(); o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

const std::string& BagSlot::Id() const { return item ? item->id() : kNoId; }

MainUI* BagSlot::Window() const { return UIManager::GetUI<MainUI>(); }

bool BagSlot::ChestShown() const {
    MainUI* ui = Window();
    return ui && ui->ChestView();
}

void BagSlot::Awake() {
    // The listeners hold a reference instead of this, so an event that arrives after the slot is
    // gone does nothing.
    kw::Ref<BagSlot> self(this);
    AddTriggersListener(kw::EventTriggerType::PointerDown, [self](kw::PointerEventData& e) {
        if (BagSlot* s = self.Get()) s->OnPointerDown(e);
    });
    AddTriggersListener(kw::EventTriggerType::Drag, [self](kw::PointerEventData& e) {
        if (BagSlot* s = self.Get()) s->OnDrag(e);
    });
    AddTriggersListener(kw::EventTriggerType::BeginDrag, [self](kw::PointerEventData& e) {
        if (BagSlot* s = self.Get()) s->OnBeginDrag(e);
    });
    AddTriggersListener(kw::EventTriggerType::PointerUp, [self](kw::PointerEventData& e) {
        if (BagSlot* s = self.Get()) s->OnPointerUp(e);
    });
    AddTriggersListener(kw::EventTriggerType::PointerClick, [](kw::PointerEventData&) { kw::Log::Info("打开信息"); });
}

// Null detaches the slot from its item and leaves the visuals as they were. An item without a
// config row shows its id as its name and keeps the icon it had.
void BagSlot::SetUp(RpcData::Item* shown) {
    item = shown;
    if (!shown) return;
    const ItemCfg* cfg = ConfigManager::GetConfigByID<ItemCfg>(shown->id());
    if (cfg) {
        if (kw::Image* icon = Icon.Get())
            if (kw::Sprite* sprite = AtlasManager::GetSprite(cfg->Icon)) icon->SetSprite(sprite);
        itemName = kw::Localization::Translate(cfg->Name);
    } else {
        itemName = shown->id();
    }
    if (kw::Text* name = Name.Get()) name->SetText(itemName);
    if (kw::Text* num = Num.Get()) num->SetText(std::to_string(shown->num()));
    Show(MainNode, true);
    Show(DragNode, false);
    if (kw::Text* name2 = Name2.Get()) name2->SetText(itemName);
    // A reused slot may still carry the values of its last drag, and OnPointerDown has switched
    // its icon's raycasts off.
    dragNum = 1;
    slot = nullptr;
    delay = 0;
    if (kw::Image* icon = Icon.Get()) icon->raycastTarget = true;
}

// Move shows neither tip: the count hint belongs to holding, the drop hint to the release area.
void BagSlot::ChangeState(DragState s) {
    state = s;
    Show(DropTip, s == DragState::drop);
    Show(NumTip, s == DragState::num);
}

void BagSlot::OnPointerDown(kw::PointerEventData&) {
    MainUI* ui = Window();
    // A second press during a drag is refused by the state check, so no further item is taken for
    // it.
    if (!ui || ui->ChestView() || !item || state != DragState::none) return;
    // Read before the slot moves to the window, where its index would refer to other siblings.
    m_siblingIndex = transform()->GetSiblingIndex();
    transform()->SetParent(ui->transform(), true);
    // Otherwise the icon under the pointer would cover the map's release area.
    if (kw::Image* icon = Icon.Get()) icon->raycastTarget = false;
    dragNum = 1;
    // Lowered before the new slot is made, which reads the count for its label. From a stack of 3,
    // one is held and the new slot shows 2; from a stack of 1, no slot is left behind.
    item->set_num(item->num() - 1);
    if (item->num() > 0) {
        if (BagSlot* rest = ui->GetBag().NewSlot(*item)) {
            rest->transform()->SetSiblingIndex(m_siblingIndex);
            slot = rest;
        }
    }
    Show(MainNode, false);
    Show(DragNode, true);
    ui->GetBag().SetDragSlot(this);
    Play("UI/getitem", 0.05f);
    ChangeState(DragState::num);
}

void BagSlot::OnDrag(kw::PointerEventData& e) {
    if (ChestShown() || state == DragState::none) return;
    // The pointer moves in screen pixels, the slot in its canvas's units, which the scaler
    // shrinks or grows with the window: unscaled, the stack would trail behind the pointer.
    const kw::Canvas* canvas = GetComponentInParent<kw::Canvas>();
    const kw::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    const float scale = root && root->scaleFactor > 0 ? root->scaleFactor : 1.f;
    kw::Vec3 p = transform()->localPosition();
    // At a scale factor of 1.5, a pointer move of 30 pixels shifts the slot by 20 units.
    p.x += e.delta.x / scale;
    p.y += e.delta.y / scale;
    transform()->SetLocalPosition(p);
}

void BagSlot::OnBeginDrag(kw::PointerEventData&) {
    // A quick flick may reach the water before the drag begins: the drop it found stands.
    if (ChestShown() || state != DragState::num) return;
    ChangeState(DragState::move);
}

void BagSlot::OnPointerUp(kw::PointerEventData&) {
    MainUI* ui = Window();
    if (!ui || ui->ChestView() || state == DragState::none) return;
    Play("UI/getitem", 0.05f);
    // A plain tap ends here too, still in num, and gives its one item back.
    if (state != DragState::drop) {
        PutBack(*ui);
        return;
    }
    int32_t count = 0;
    if (RpcData::Item* taken = EndDrag(*ui, count)) ui->GetBag().DropItem(transform()->position(), *taken, count);
}

void BagSlot::PutBack(MainUI& window) {
    if (state == DragState::none) return;
    int32_t count = 0;
    if (RpcData::Item* taken = EndDrag(window, count)) {
        // Added before the rebuild, which reads the counts anew. An item taken down to 0 is still
        // in the account, as only a release removes it, so there is always an entry to return to.
        taken->set_num(taken->num() + count);
        window.FreshBag();
    }
}

RpcData::Item* BagSlot::EndDrag(MainUI& ui, int32_t& count) {
    ui.GetBag().RemoveSlot(*this);
    // Settled before the bag is touched: rebuilding it may reuse this very slot, and a release
    // may take the item out of the account.
    RpcData::Item* taken = item;
    count = dragNum;
    item = nullptr;
    slot = nullptr;
    ChangeState(DragState::none);
    // Another slot may have registered since; its drag must not be cleared.
    if (ui.GetBag().DragSlot() == this) ui.GetBag().SetDragSlot(nullptr);
    return taken;
}

// Takes further items while the press is held without dragging. The second comes at 0.3 s; delay
// then drops by 0.05 to 0.25, so the third follows at 0.35 s. At most one is taken per frame, and
// time left over from a long frame carries on to the next ones.
void BagSlot::Update() {
    if (state != DragState::num || !item) return;
    MainUI* ui = Window();
    if (!ui || !ui->MapView()) return;
    delay += kw::Time::deltaTime();
    if (delay < HoldStart || item->num() <= 0) return;
    Play("UI/getitem", 0);
    dragNum += 1;
    delay -= HoldStep;
    item->set_num(item->num() - 1);
    if (kw::Text* name2 = Name2.Get()) name2->SetText(itemName + " x" + std::to_string(dragNum));
    if (BagSlot* rest = slot.Get()) {
        // Both slots point at the same item, so only the label needs to follow the new count.
        if (rest->Num) rest->Num->SetText(std::to_string(item->num()));
        // As on the press, an empty stack keeps no slot in the bag.
        if (item->num() <= 0) {
            ui->GetBag().RemoveSlot(*rest);
            slot = nullptr;
        }
    }
}

}  // namespace kindwater
