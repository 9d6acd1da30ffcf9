/*
 * Turns the account's items into bag slots and turns a released stack into merits. Fresh builds
 * one slot per item; a slot that is pressed registers through SetDragSlot, and the map's enter and
 * exit calls decide whether letting go releases the stack or puts it back. A release runs from
 * DropItem to DropItemCoro, then through ShowMeritTip once per item, or once per landing icon for
 * a stack. m_dragSlot is shared with BagSlot, and m_flying tracks merits granted but not yet
 * landed. Held items are already off the account's count, so saving needs PutBackInto.
 */
#include "src/gameplay/Bag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "src/audio/AudioManager.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/config/MapCfg.h"
#include "src/core/GameBase.h"
#include "src/gameplay/BagSlot.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/BuffSystem.h"
#include "src/gameplay/ReleaseFeedback.h"
#include "src/gameplay/Statistics.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/MeritTip.h"
#include "src/res/AtlasManager.h"
#include "src/res/EffectManager.h"
#include "src/res/PoolManager.h"
#include "src/ui/framework/CommonGroup.h"
#include "src/ui/framework/UIManager.h"
#include "src/util/MathG.h"
#include "src/util/NodeUtils.h"

namespace kindwater {
namespace {

constexpr const char* kFlyPath = "System/Slot/FlyItem";
constexpr const char* kTipPath = "System/Slot/MeritTip";

void Play(const char* sound, float block) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOnceSingle(sound, block);
}

// A creature touches the water, in the window it lands in. Capped, so a release of hundreds
// keeps a few splashes alive at once and costs the frame nothing more.
void Splash(kw::Transform* node, kw::Vec3 at) {
    if (!node) return;
    if (kw::GameObject* splash = EffectManager::Instance()->PlayEffectFollow(Bag::SplashEffect, node, Bag::SplashEffectCap))
        splash->transform()->SetPosition(at);
}

}  // namespace

Bag::Bag(MainUI& window, CommonGroup& slots) : m_window(window), m_slots(slots) {}

// Without an account the bag stays empty, because the old slots are cleared before the check. A
// slot that cannot be made is skipped and the rest are still built.
void Bag::Fresh() {
    m_slots.Clear();
    GameBase* root = GameBase::Instance();
    if (!root || !root->Account) return;
    // Bag slots hold the account's own items: holding and releasing change their counts.
    auto& items = *root->Account->mutable_items();
    for (int i = 0; i < items.size(); ++i) NewSlot(*items.Mutable(i));
}

BagSlot* Bag::NewSlot(RpcData::Item& item) {
    BagSlot* slot = m_slots.AddSlot<BagSlot>();
    if (!slot) {
        kw::Log::Error("Bag slot could not be made for item ", item.id(), "; the bag template has no BagSlot");
        return nullptr;
    }
    slot->SetUp(&item);
    return slot;
}

void Bag::RemoveSlot(BagSlot& slot) { m_slots.RemoveSlot(slot.gameObject()); }

RpcData::Item* Bag::FindItemData(const std::string& id) {
    GameBase* root = GameBase::Instance();
    if (!root || !root->Account) return nullptr;
    for (RpcData::Item& item : *root->Account->mutable_items())
        if (item.id() == id) return &item;
    return nullptr;
}

// Inactive slots are passed over, so an item can be in the account and still not be found here.
BagSlot* Bag::FindItem(const std::string& id) const {
    for (BagSlot* slot : m_slots.Slots<BagSlot>())
        if (slot && slot->gameObject()->activeInHierarchy() && slot->Id() == id) return slot;
    return nullptr;
}

BagSlot* Bag::DragSlot() const { return m_dragSlot.Get(); }

void Bag::SetDragSlot(BagSlot* slot) { m_dragSlot = slot; }

// A registered drag slot is not enough: its state must also have left none. EndDrag resets the
// state and the item, after which nothing counts as held.
const RpcData::Item* Bag::HeldItem() const {
    BagSlot* held = m_dragSlot.Get();
    return held && held->state != DragState::none ? held->item : nullptr;
}

// HeldItem is non-null only when m_dragSlot is, so the dereference needs no check of its own.
int32_t Bag::HeldCount() const { return HeldItem() ? m_dragSlot->dragNum : 0; }

void Bag::PutBackHeld() {
    if (BagSlot* held = m_dragSlot.Get(); held && HeldItem()) held->PutBack(m_window);
}

// Items are matched by address in the live list, and the index found is used in the copy, so the
// copy must keep the same order. With 3 left in the bag and 2 held, the copy gets 5 while the live
// item stays at 3.
void Bag::PutBackInto(RpcData::Account& account) const {
    const RpcData::Item* held = HeldItem();
    GameBase* root = GameBase::Instance();
    if (!held || !root || !root->Account) return;
    // The copy lists the items in the live account's order.
    const auto& live = root->Account->items();
    for (int i = 0; i < live.size() && i < account.items_size(); ++i) {
        if (&live.Get(i) != held) continue;
        RpcData::Item& item = *account.mutable_items(i);
        item.set_num(item.num() + HeldCount());
        return;
    }
}

void Bag::MapGridEnter() {
    BagSlot* dragged = m_dragSlot.Get();
    if (!dragged) return;
    // The drop state is what makes OnPointerUp release the stack instead of putting it back.
    dragged->ChangeState(DragState::drop);
    GameBase* root = GameBase::Instance();
    if (root && root->Account && root->Account->first()) {
        // Cleared once and for good, so later drags skip this block. While the flag is set,
        // Battle::ReportAbsence shows no report.
        root->Account->set_first(false);
        // The tutorial ends with the first drag onto the map.
        if (UIManager* windows = UIManager::Instance()) windows->CloseUI("GuideUI");
    }
}

void Bag::MapGridExit() {
    // Leaving the area takes the drop back: letting go now returns the items to their stack.
    if (BagSlot* dragged = m_dragSlot.Get()) dragged->ChangeState(DragState::move);
}

void Bag::DropItem(kw::Vec3 position, const RpcData::Item& item, int32_t count) {
    // Copied first: removing the item from the account frees it.
    const std::string id = item.id();
    GameBase* root = GameBase::Instance();
    // The count was lowered when the items were picked up, so 0 here means that the whole stack is
    // being released.
    if (item.num() <= 0 && root && root->Account) {
        auto* items = root->Account->mutable_items();
        for (int i = 0; i < items->size(); ++i) {
            // Compared by address, not id, so that exactly the released entry goes even if another
            // has the same id. The other items keep their addresses, and the slots pointing at
            // them stay valid.
            if (&items->Get(i) == &item) {
                items->DeleteSubrange(i, 1);
                break;
            }
        }
    }
    m_window.StartRoutine(DropItemCoro(position, id, count));
}

// Takes the id by value because the item may already be gone from the account, and a routine can
// outlive its caller's strings.
kw::Routine Bag::DropItemCoro(kw::Vec3 position, std::string itemId, int32_t count) {
    const ItemCfg* cfg = ConfigManager::GetConfigByID<ItemCfg>(itemId);
    const MapCfg* map = m_window.CurrentMap();
    if (!cfg || !map) {
        kw::Log::Error("Release of ", itemId, " without its item or map row");
        co_return;
    }
    const auto index = static_cast<size_t>(map->Index);
    // An index past the end of the row's merit list gives 0. A negative one becomes a huge size_t
    // in the cast and ends up there too.
    int32_t merit = index < cfg->Merit.size() ? cfg->Merit[index] : 0;
    if (Battle* battle = Battle::Instance()) {
        // Buffs are applied once, to the merit of one item. Every icon of the stack carries this
        // value, so a buff that runs out while they fall changes nothing.
        merit = BuffSystem::ApplyBuffs(merit, cfg->Species, map->ID, battle->Buffs);
        // Said once for the whole stack, before its tips land.
        if (merit < 0) ReleaseFeedback::ExplainHarm(*cfg, *map, battle->Buffs);
    }
    // The whole count is recorded up front, while merits reach the statistics one landing at a
    // time in ShowMeritTip.
    Statistics::OnRelease(cfg->Species, map->ID, count);
    if (count < 2) {
        Splash(m_window.FlyNode(), position);
        ShowMeritTip(position, merit);
        co_await kw::NextFrame();
        co_return;
    }
    // Granted from here on: a save while the icons fall holds every merit of the release.
    m_flying.AddMerits(static_cast<int64_t>(count) * merit);
    // The routine stops with the window, so the window and its bag outlive every step here.
    kw::Ref<MainUI> window(&m_window);
    PoolManager* pools = PoolManager::Instance();
    const std::string icon = cfg->Icon;
    for (int32_t i = 0; i < count; ++i) {
        kw::Transform* flyNode = m_window.FlyNode();
        kw::GameObject* fly = pools && pools->FlyItem && flyNode ? pools->FlyItem->Spawn(kFlyPath) : nullptr;
        if (!fly) {
            // No icon to fly: the merit still counts.
            m_flying.MeritLanded(merit);
            ShowMeritTip(position, merit);
        } else {
            kw::Transform* t = fly->transform();
            NodeUtils::ResetParent(t, flyNode);
            // Set after the reparenting, so that this world position is the one that stands.
            t->SetPosition(position);
            if (auto* image = fly->GetComponentInChildren<kw::Image>())
                if (kw::Sprite* sprite = AtlasManager::GetSprite(icon)) image->SetSprite(sprite);
            const kw::Vec3 spot = flyNode->position();
            // The icons scatter around the fly node, but their tips all use spot itself, which
            // lets TipAt merge them.
            const kw::Vec3 landing = MathG::RandomXY(spot, 1.f);
            kw::Ref<kw::GameObject> flyRef(fly);
            // Two moves in a row: 0.5 s of spreading around the release point, then 0.25 to 0.4 s
            // of falling to the landing.
            kw::DOMove(t, MathG::RandomXY(position, 1.f), 0.5f)
                .SetEase(kw::Ease::OutExpo)
                .OnComplete([window, flyRef, spot, landing, merit] {
                    kw::GameObject* f = flyRef.Get();
                    if (!f) {
                        // The icon was taken away: its merit lands all the same.
                        if (MainUI* w = window.Get()) {
                            w->GetBag().m_flying.MeritLanded(merit);
                            w->GetBag().ShowMeritTip(spot, merit);
                        }
                        return;
                    }
                    kw::DOMove(f->transform(), landing, kw::Random::Range(0.25f, 0.4f))
                        .SetEase(kw::Ease::InOutQuad)
                        .OnComplete([window, flyRef, spot, landing, merit] {
                            if (MainUI* w = window.Get()) {
                                Splash(w->FlyNode(), landing);
                                // The whole stack lands at one spot: one tip, its total rising.
                                w->GetBag().m_flying.MeritLanded(merit);
                                w->GetBag().ShowMeritTip(spot, merit);
                            }
                            PoolManager* p = PoolManager::Instance();
                            // Outside the window check, so the icon goes back to its pool even
                            // when the window has closed.
                            if (kw::GameObject* g = flyRef.Get(); g && p && p->FlyItem) p->FlyItem->Recycle(g);
                        });
                });
        }
        // Icons leave in groups of five, 0.1 s apart. A stack of 12 pauses after 5 and 10; a stack
        // of 10 pauses after 5 only, as nothing follows the last group.
        if ((i + 1) % 5 == 0 && i + 1 < count) co_await kw::Seconds(0.1f);
    }
    co_await kw::NextFrame();
}

// The merit is booked first and shown afterwards, so a missing tip loses nothing. A merit of 0
// leaves no trace, not even in the statistics.
void Bag::ShowMeritTip(kw::Vec3 position, int32_t merit) {
    if (merit == 0) return;
    if (GameBase* root = GameBase::Instance()) root->ChangeRes(Battle::ResType_merits, merit);
    Statistics::OnMerit(merit);
    if (Battle* battle = Battle::Instance()) {
        const LevelCfg* before = battle->CurrentMerit;
        // Has to follow ChangeRes, since it decides the title from the account's merits. The row
        // kept in before is what shows a change.
        battle->UpdateLevel();
        const LevelCfg* after = battle->CurrentMerit;
        // Announced only for a higher level on the side of zero and above; sinking into the
        // negative titles stays silent here.
        if (before && after && after != before && after->Merits >= 0 && after->Level > before->Level)
            ReleaseFeedback::TitleReached(*after);
    }
    m_window.OnMeritChanged();
    if (MeritTipSlot* tip = TipAt(position, merit)) tip->Add(merit);
    Play("UI/merit", 0.05f);
}

MeritTipSlot* Bag::TipAt(kw::Vec3 position, int32_t merit) {
    kw::Transform* window = m_window.transform();
    // The merge distance is in window units but tips are compared in world space. In a window
    // scaled to 0.5, 64 units reach 32.
    const float reach = window->TransformVector({0, TipMergeDistance, 0}).Magnitude();
    // Finished tips are dropped before the search, so the loop below meets no empty reference and
    // joins no tip whose time is up.
    std::erase_if(m_tips, [](const kw::Ref<MeritTipSlot>& tip) {
        return !tip || !tip->gameObject()->activeInHierarchy() || tip->delay <= 0;
    });
    for (const kw::Ref<MeritTipSlot>& tip : m_tips)
        if (tip->Takes(merit) && kw::Vec3::Distance(tip->transform()->position(), position) < reach) return tip.Get();
    PoolManager* pools = PoolManager::Instance();
    kw::GameObject* obj = pools && pools->MeritTip ? pools->MeritTip->Spawn(kTipPath) : nullptr;
    MeritTipSlot* tip = obj ? obj->GetComponent<MeritTipSlot>() : nullptr;
    if (!tip) return nullptr;
    kw::Transform* t = obj->transform();
    NodeUtils::ResetParent(t, window);
    t->SetPosition(position);
    // Remembered so that the next merit at this spot can join it. The caller adds the merit, for a
    // new tip as for a live one.
    m_tips.emplace_back(tip);
    return tip;
}

}  // namespace kindwater
