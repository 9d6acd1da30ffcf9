/*
 * Sells chests, rolls what is in them and carries the result into the account. Buy checks and
 * takes the price, OpenChest picks an event and a budget, and a routine on the main window then
 * gives power, a buff or a stack of creatures. A stack is booked as in flight first and moves into
 * the account one creature at a time as its icons land. The map of item ids to cells is shared by
 * the full-bag test and the flights, so AssignCells has to set it from the account before chests
 * are opened.
 */
#include "src/gameplay/ChestOpen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Random.h"
#include "engine/i18n/Localization.h"
#include "engine/tween/TransformTweens.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "src/audio/AudioManager.h"
#include "src/config/BuffCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Bag.h"
#include "src/gameplay/BannerUI.h"
#include "src/gameplay/BagSlot.h"
#include "src/gameplay/BuffSlot.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/CreatureBook.h"
#include "src/gameplay/Moments.h"
#include "src/gameplay/Statistics.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/res/AtlasManager.h"
#include "src/res/PoolManager.h"
#include "src/ui/framework/BaseSlot.h"
#include "src/ui/framework/CommonGroup.h"
#include "src/util/MathG.h"
#include "src/util/NodeUtils.h"

namespace kindwater {
namespace {

constexpr int kPowerGiftTimes = 20;
constexpr float kFlySpread = 175.0f;
constexpr int kBurst = 5;
constexpr const char* kFlyPath = "System/Slot/FlyItem";

void Play(const char* sound, float block) {
    if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle(sound, block);
}

std::string Tr(const std::string& term) { return kw::Localization::Translate(term); }

void SetIcon(kw::GameObject* obj, const std::string& sprite) {
    kw::Image* image = obj ? obj->GetComponent<kw::Image>() : nullptr;
    if (!image) return;
    // When the sprite is not found, the pooled icon keeps the picture it already has.
    if (kw::Sprite* s = AtlasManager::GetSprite(sprite)) image->SetSprite(s);
}

// What every icon of one roll lands on: one item record and one bag slot.
struct Landing {
    std::string itemId;
    // Set by the first arrival and looked up again if the slot has gone since, so the other icons
    // skip the search.
    kw::Ref<BagSlot> slot;
};

// One creature of the roll enters the account (from its flight to it); the icon, when there
// is one, goes back to its pool.
void Arrive(Bag& bag, InFlight& flying, Landing& landing, kw::GameObject* icon) {
    GameBase* root = GameBase::Instance();
    // Each arrival is taken off the flight, but the uid it brings is used only when the item has
    // no record yet.
    const int32_t uid = flying.ItemLanded(landing.itemId);
    RpcData::Item* item = Bag::FindItemData(landing.itemId);
    if (!item && root && root->Account) {
        item = root->Account->add_items();
        item->set_id(landing.itemId);
        item->set_uid(uid);
        item->set_num(1);
    } else if (item) {
        item->set_num(item->num() + 1);
    }
    if (item) {
        Moments::Creature(landing.itemId);
        CreatureBook::Own(landing.itemId);
        if (!landing.slot) {
            // The bag may already show this item from an earlier roll; a new slot is made only
            // when it does not.
            BagSlot* found = bag.FindItem(landing.itemId);
            landing.slot = found ? found : bag.NewSlot(*item);
        }
        if (BagSlot* slot = landing.slot.Get()) {
            if (slot->Num) slot->Num->SetText(std::to_string(item->num()));
            if (kw::Animator* anim = slot->GetComponentInChildren<kw::Animator>()) anim->SetTrigger("active");
        }
    }
    if (PoolManager* pools = PoolManager::Instance(); icon && pools && pools->FlyItem) pools->FlyItem->Recycle(icon);
    Play("UI/getItem", 0.05f);
}

}  // namespace

ChestOpen::ChestOpen(MainUI& window, CommonGroup& events, const std::vector<kw::Ref<kw::Transform>>& cells)
    : m_window(window), m_events(events), m_cells(cells) {}

// True means that the price was taken. Each refusal comes before the power changes, so a refused
// purchase costs nothing.
bool ChestOpen::Buy(const ChestCfg& chest) {
    GameBase* root = GameBase::Instance();
    if (!root) return false;
    if (TotalWeight(chest) <= 0) {
        // A table error: a roll would take the price and grant nothing.
        kw::Log::Error("Chest ", chest.ID, " lists no event with a weight above 0; it cannot be bought. ",
                       "Give its events in ChestCfg a positive Right in EventCfg");
        Play("UI/refuse", 0.15f);
        return false;
    }
    if (root->GetRes(Battle::ResType_power) < chest.Power) {
        Play("UI/refuse", 0.15f);
        if (MsgManager* bus = MsgManager::Instance())
            bus->SendMessage(MsgDefine::INFO_SEND_POPINFO, Tr("NoPower"), eInfoType::normal);
        return false;
    }
    // A new kind would not fit: said before the power is spent, not only in the log after.
    if (root->Account && root->Account->items_size() >= BagCapacity &&
        kw::Time::realtimeSinceStartup() - m_bagFullWarnedAt > kBagFullConfirmSeconds) {
        // The first press on a full bag only warns. A second press within kBagFullConfirmSeconds
        // passes this test and buys, since kinds the player already owns can still stack.
        m_bagFullWarnedAt = kw::Time::realtimeSinceStartup();
        Play("UI/refuse", 0.15f);
        BannerUI::Show(Tr("Chest.BagFullWarn"), false);
        return false;
    }
    // Puts the last warning far into the past, so the next purchase with a full bag warns again.
    m_bagFullWarnedAt = -1e9;
    Play("UI/paper", 0.15f);
    root->ChangeRes(Battle::ResType_power, -chest.Power);
    Statistics::OnChest(chest.ID);
    m_window.FreshMainInfo();
    OpenChest(chest.Level);
    return true;
}

void ChestOpen::OpenChest(int32_t level) {
    // The level as text serves as the row's id, so the table has to give a chest the same ID and
    // Level.
    const ChestCfg* chest = ConfigManager::GetConfigByID<ChestCfg>(std::to_string(level));
    if (!chest) {
        kw::Log::Error("ChestCfg has no chest of level ", level);
        return;
    }
    const EventCfg* event = GetEvent(level);
    if (!event) {
        kw::Log::Error("Chest ", chest->ID, " rolled no event; its list is empty or weighs nothing");
        return;
    }
    int32_t cost = 0;
    // The upper bound is left out: a Cost of 10 and 20 rolls 10 to 19. A single entry or a pair
    // that does not rise uses the first number, and an empty list leaves 0, with which a drop
    // event draws no item.
    if (chest->Cost.size() >= 2 && chest->Cost[0] < chest->Cost[1])
        cost = kw::Random::Range(chest->Cost[0], chest->Cost[1]);
    else if (!chest->Cost.empty())
        cost = chest->Cost[0];
    m_window.PlayChestAnim();
    AddEvent(event->ID, cost);
}

int32_t ChestOpen::TotalWeight(const ChestCfg& chest) {
    // Summed in 64 bits and clamped at the end, so large weights cannot wrap into a negative
    // total. Ids without a row add nothing.
    int64_t total = 0;
    for (const std::string& id : chest.Events)
        if (const EventCfg* row = ConfigManager::GetConfigByID<EventCfg>(id)) total += row->Right;
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

const EventCfg* ChestOpen::GetEvent(int32_t level) {
    const ChestCfg* chest = ConfigManager::GetConfigByID<ChestCfg>(std::to_string(level));
    if (!chest) return nullptr;
    std::vector<std::pair<const EventCfg*, int32_t>> pairs;
    int32_t total = 0;
    for (const std::string& id : chest->Events) {
        const EventCfg* row = ConfigManager::GetConfigByID<EventCfg>(id);
        if (!row) {
            kw::Log::Error("缺少配置", id);
            continue;
        }
        total += row->Right;
        pairs.emplace_back(row, row->Right);
    }

    GameBase* root = GameBase::Instance();
    if (root && root->Account && root->Account->first()) {
        // While the account's first flag is set, an empty log fills the tutorial list. Each roll
        // below removes its pick, so an entry serves once per filling.
        if (LogCount() == 0) GuideEvents = TutorialEvents;
        // Both tutorial events used and the tutorial still on: the chest's own roll serves.
        if (!GuideEvents.empty()) {
            const auto at = static_cast<size_t>(kw::Random::Range(0, static_cast<int>(GuideEvents.size())));
            const std::string id = GuideEvents[at];
            GuideEvents.erase(GuideEvents.begin() + static_cast<std::ptrdiff_t>(at));
            return ConfigManager::GetConfigByID<EventCfg>(id);
        }
    }
    // With no weight there is no range to roll in; OpenChest reports the null.
    if (total <= 0) return nullptr;
    return PickWeighted(pairs, kw::Random::Range(0, total));
}

const EventCfg* ChestOpen::PickWeighted(const std::vector<std::pair<const EventCfg*, int32_t>>& pairs,
                                        int32_t r) {
    // Walks the rows in order and uses r up: with weights 10 and 20, a roll of 15 passes the
    // first, leaves 5 and takes the second.
    for (const auto& [row, weight] : pairs) {
        if (weight >= r) return row;
        r -= weight;
    }
    return nullptr;
}

int32_t ChestOpen::StackSize(int32_t cost, int32_t itemCost, int32_t limit) {
    int32_t num = limit;
    // An item worth nothing would divide by zero; such a budget buys the most a roll allows.
    if (itemCost > 0) {
        const double exact = std::nearbyint(static_cast<double>(cost) / itemCost);  // half to even
        // Compared as a double before the cast, so a huge quotient falls back to limit and does
        // not overflow. A budget of 25 at 10 apiece gives 2.5 and so 2; 35 gives 3.5 and so 4.
        if (exact < limit) num = static_cast<int32_t>(exact);
    }
    // A budget too small for one item still grants one: 4 at 10 apiece rounds to 0 and becomes 1.
    if (num <= 0) num += 1;
    return num;
}

// The routine belongs to the window and stops with it.
void ChestOpen::AddEvent(const std::string& id, int32_t cost) { m_window.StartRoutine(OpenChestCoro(id, cost)); }

void ChestOpen::SeeUnlocked(const ChestCfg& chest) {
    // Keeps the dearest chest seen, whose price sets the size of a power gift. Only the address is
    // stored, so the row must outlive this object.
    if (!m_currentChest || m_currentChest->Power < chest.Power) m_currentChest = &chest;
}

void ChestOpen::AssignCells() {
    itemSlots.clear();
    // Counts the cells handed out from the front and so is also the position of the next free one;
    // CellFor goes on from where this loop ends.
    index = 0;
    GameBase* root = GameBase::Instance();
    const int count = root && root->Account ? root->Account->items_size() : 0;
    kw::Log::Info("当前背包道具数量", count);
    if (count == 0) return;
    for (const RpcData::Item& item : root->Account->items()) {
        // More distinct items than cells would run off the end; the bag never holds more.
        if (index >= static_cast<int32_t>(m_cells.size())) break;
        itemSlots[item.id()] = m_cells[static_cast<size_t>(index)];
        index += 1;
    }
}

void ChestOpen::TrimLog(int32_t keep) {
    while (m_events.Count() > keep) m_events.RemoveAt(0);
}

void ChestOpen::AddLogLine(const std::string& text) {
    // The debug log keeps the story too, so a long headless run can be read afterwards.
    kw::Log::Info("见闻：", text);
    kw::RectTransform* content = m_events.Node ? m_events.Node->AsRect() : nullptr;
    kw::ScrollRect* view = content ? content->gameObject()->GetComponentInParent<kw::ScrollRect>() : nullptr;
    // At the end of the log the newest line shows; a player reading older lines keeps them
    // where they are while new ones push in below.
    const bool reading = view && view->verticalNormalizedPosition() > 0.001f;
    // The height has to be read before the line is added, as the difference is what the view is
    // moved by.
    const float before = content ? content->rect().height : 0;
    BaseSlot* line = m_events.AddSlot<BaseSlot>();
    if (line && line->Value) line->Value->SetText(text);
    if (!reading) return;
    // The new height is needed right away, so the layout is not left to its usual pass.
    kw::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    // Growth from 400 to 430 lowers the content by 30, which cancels the push of the new line.
    content->SetAnchoredPosition(content->anchoredPosition() - kw::Vec2{0, content->rect().height - before});
}

int32_t ChestOpen::LogCount() const { return m_events.Count(); }

// The id is taken by value because the routine can outlive the string its caller passed.
kw::Routine ChestOpen::OpenChestCoro(std::string id, int32_t cost) {
    const EventCfg* e = ConfigManager::GetConfigByID<EventCfg>(id);
    if (!e) {
        kw::Log::Error("缺少配置", id);
        co_return;
    }
    std::string itemId;
    const ItemCfg* r = nullptr;
    int32_t num = 0;
    // Only a drop event with a budget draws an item; otherwise r stays null and itemId empty,
    // which the drop case below relies on.
    if (cost > 0 && e->Type == RpcData::ItemType_drop && !e->Items.empty()) {
        itemId = MathG::Random(e->Items);
        r = ConfigManager::GetConfigByID<ItemCfg>(itemId);
        if (!r) {
            kw::Log::Error("缺少配置", itemId);
            co_return;
        }
        // The ceiling is itself rolled, from 200 to 399. A budget of 1000 at 3 apiece would buy
        // 333, but under a ceiling of 250 it grants 250.
        num = StackSize(cost, r->Cost, kw::Random::Range(200, 400));
    }
    if (num <= 0) num += 1;

    TrimLog();
    AddLogLine(Tr(e->Desc));

    switch (e->Type) {
        case RpcData::ItemType_power:
            PowerGift();
            co_return;
        case RpcData::ItemType_buff:
            GrantBuff(*e);
            co_return;
        case RpcData::ItemType_drop:
            // A full bag is told before whether anything was drawn: the order players see.
            if (BagFull(itemId)) {
                AddLogLine(Tr("背包已满"));
                co_return;
            }
            if (!r) co_return;
            co_await FlyStack(*r, num);
            co_return;
        default:
            co_return;
    }
}

void ChestOpen::PowerGift() {
    // A dearest chest priced 50 gives 1000 power; before a chest has been seen the gift is 0.
    const int32_t g = kPowerGiftTimes * (m_currentChest ? m_currentChest->Power : 0);
    AddLogLine(Tr("Get") + ":<color=#B3E0B1>" + Tr("业力") + "+" + std::to_string(g) + "</color>");
    if (GameBase* root = GameBase::Instance()) root->ChangeRes(Battle::ResType_power, g);
    m_window.FreshMainInfo();
}

void ChestOpen::GrantBuff(const EventCfg& e) {
    Battle* battle = Battle::Instance();
    // At most three buffs run at once by this way. The test comes before the draw, so with three
    // live even one that would only be renewed is not granted.
    if (!battle || battle->Buffs.size() > 2 || e.Items.empty()) {
        AddLogLine(Tr("特殊事件"));
        return;
    }
    const std::string buffId = MathG::Random(e.Items);
    const BuffCfg* b = ConfigManager::GetConfigByID<BuffCfg>(buffId);
    if (!b) {
        kw::Log::Error("缺少配置", buffId);
        return;
    }
    m_window.AddBuff(b->ID);
    // A harmful buff reads in the colour of a harmful release, so the log does not cheer it.
    const char* colour = BuffSlot::Harmful(*b) ? "#FF9B91" : "#79FFDA";
    AddLogLine(Tr("获得buff") + ":<color=" + colour + ">" + Tr(b->Name) + "</color>");
}

bool ChestOpen::BagFull(const std::string& itemId) const {
    // Cells are reserved when a stack sets off, so stacks still in the air count as taking room.
    const bool noRoom = static_cast<int32_t>(itemSlots.size()) >= BagCapacity ||
                        index >= static_cast<int32_t>(m_cells.size());
    // A kind that is shown in the bag or has a cell reserved can still stack, even with no room
    // left.
    return noRoom && !m_window.GetBag().FindItem(itemId) && !itemSlots.contains(itemId);
}

kw::Transform* ChestOpen::CellFor(const std::string& itemId) {
    if (auto cell = itemSlots.find(itemId); cell != itemSlots.end()) return cell->second.Get();
    if (static_cast<int32_t>(itemSlots.size()) < BagCapacity && index < static_cast<int32_t>(m_cells.size())) {
        // Reserved before anything lands: a second roll of the same item flies to this cell, and a
        // different item gets the next one.
        kw::Transform* cell = m_cells[static_cast<size_t>(index)].Get();
        itemSlots[itemId] = cell;
        index = std::min(index + 1, BagCapacity);
        return cell;
    }
    // Shown in the bag but given no cell (more items than cells): fly onto the slot itself.
    BagSlot* shown = m_window.GetBag().FindItem(itemId);
    // Null is allowed: FlyStack then lets the icons land where they have spread to.
    return shown ? shown->transform() : nullptr;
}

kw::Routine ChestOpen::FlyStack(const ItemCfg& r, int32_t num) {
    AddLogLine(Tr("Get") + ":<color=#B3E0B1>" + Tr(r.Name) + "+" + std::to_string(num) + "</color>");
    const kw::Ref<kw::Transform> target = CellFor(r.ID);
    // Granted from here on: a save before the last icon lands holds the whole stack.
    m_flying.AddItems(r.ID, num);
    // Shared because the callbacks of the flights may still need it after this routine has ended.
    auto landing = std::make_shared<Landing>();
    landing->itemId = r.ID;
    co_await kw::Seconds(0.1f);

    // The routine stops with the window, so the window and its bag outlive every step here.
    kw::Ref<MainUI> window(&m_window);
    const std::string icon = r.Icon;
    for (int32_t i = 0; i < num; ++i) {
        PoolManager* pools = PoolManager::Instance();
        kw::GameObject* fly = pools && pools->FlyItem ? pools->FlyItem->Spawn(kFlyPath) : nullptr;
        if (!fly) {
            // No icon to fly: the rest of the stack goes straight into the bag.
            kw::Log::Error("No flying icon from ", kFlyPath);
            // Carries on with the outer counter, so if the icon fails at i = 4 in a stack of 10,
            // the remaining six arrive at once.
            for (; i < num; ++i) Arrive(m_window.GetBag(), m_flying, *landing, nullptr);
            co_return;
        }
        kw::Transform* t = fly->transform();
        // Pooled icons keep their old parent and placement, so both are set anew before the
        // flight.
        NodeUtils::ResetParent(t, m_window.FlyNode());
        SetIcon(fly, icon);
        kw::Ref<kw::GameObject> flyRef(fly);
        // First leg: the icon bursts out to a random point, and its completion starts the second
        // leg to the cell. The callbacks hold refs and not this, since a tween may finish after
        // the window or the icon is gone; each ref is tested before use.
        kw::DOLocalMove(t, MathG::RandomXY({0, 0, 0}, kFlySpread), 0.5f)
            .SetEase(kw::Ease::OutExpo)
            .OnComplete([window, flyRef, target, landing] {
                kw::GameObject* obj = flyRef.Get();
                kw::Transform* to = target.Get();
                if (!obj) {
                    // The icon was taken away: its creature lands all the same.
                    if (MainUI* ui = window.Get()) Arrive(ui->GetBag(), ui->GetChests().Flying(), *landing, nullptr);
                    return;
                }
                // With no window there is no bag to land in, so only the icon is returned to its
                // pool.
                if (!window) {
                    if (PoolManager* p = PoolManager::Instance(); p && p->FlyItem) p->FlyItem->Recycle(obj);
                    return;
                }
                if (!to) {
                    // Its cell is gone: it lands where it is.
                    Arrive(window->GetBag(), window->GetChests().Flying(), *landing, obj);
                    return;
                }
                kw::DOMove(obj->transform(), to->position(), 0.4f)
                    .SetEase(kw::Ease::InOutQuad)
                    .OnComplete([window, flyRef, landing] {
                        MainUI* ui = window.Get();
                        // An icon lost on this leg gives null here, which Arrive accepts: the
                        // creature counts and nothing is recycled.
                        if (ui) Arrive(ui->GetBag(), ui->GetChests().Flying(), *landing, flyRef.Get());
                    });
            });
        // Five icons leave together, then the routine waits, so a stack of 200 takes about 4
        // seconds to set off instead of spawning in one frame.
        if ((i + 1) % kBurst == 0) co_await kw::Seconds(0.1f);
    }
}

}  // namespace kindwater
