#include "src/gameplay/ChestOpen.h"

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/i18n/Localization.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "src/audio/AudioManager.h"
#include "src/config/BuffCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/core/GameBase.h"
#include "src/gameplay/BagSlot.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/MainUI.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/res/AtlasManager.h"
#include "src/res/PoolManager.h"
#include "src/ui/framework/BaseSlot.h"
#include "src/util/MathG.h"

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
    if (kw::Sprite* s = AtlasManager::GetSprite(sprite)) image->SetSprite(s);
}

// What every icon of one roll lands on: one item record and one bag slot.
struct Landing {
    std::string itemId;
    kw::Ref<kw::GameObject> slot;
};

kw::GameObject* NewBagSlot(MainUI& ui, RpcData::Item& item) {
    BaseSlot* slot = ui.Bag.AddSlot<BaseSlot>();
    if (!slot) {
        kw::Log::Error("Bag slot could not be made for item ", item.id());
        return nullptr;
    }
    if (const ItemCfg* cfg = ConfigManager::GetConfigByID<ItemCfg>(item.id())) {
        if (kw::Transform* icon = slot->transform()->Find("Icon")) SetIcon(icon->gameObject(), cfg->Icon);
    }
    if (BagSlot* bag = slot->GetComponent<BagSlot>()) bag->SetUp(&item);
    if (MainUI::Extend.SetUpBagSlot) MainUI::Extend.SetUpBagSlot(ui, *slot->gameObject(), item);
    return slot->gameObject();
}

void ShowNum(kw::GameObject& slot, int32_t num) {
    const std::string text = std::to_string(num);
    if (BagSlot* bag = slot.GetComponent<BagSlot>(); bag && bag->Num) bag->Num->SetText(text);
    else if (BaseSlot* base = slot.GetComponent<BaseSlot>(); base && base->Value) base->Value->SetText(text);
}

void Arrive(MainUI& ui, Landing& landing, kw::GameObject* icon) {
    GameBase* root = GameBase::Instance();
    RpcData::Item* item = ChestOpen::FindItemData(landing.itemId);
    if (!item && root && root->Account) {
        item = root->Account->add_items();
        item->set_id(landing.itemId);
        item->set_uid(GameBase::MakeUid());
        item->set_num(1);
    } else if (item) {
        item->set_num(item->num() + 1);
    }
    if (item) {
        if (!landing.slot) {
            kw::GameObject* found = ChestOpen::FindItem(ui, landing.itemId);
            landing.slot = found ? found : NewBagSlot(ui, *item);
        }
        if (kw::GameObject* slot = landing.slot.Get()) {
            ShowNum(*slot, item->num());
            if (kw::Animator* anim = slot->GetComponentInChildren<kw::Animator>()) anim->SetTrigger("active");
        }
    }
    if (PoolManager* pools = PoolManager::Instance(); pools && pools->FlyItem) pools->FlyItem->Recycle(icon);
    Play("UI/getItem", 0.05f);
}

}  // namespace

void ChestOpen::Buy(MainUI& ui, const ChestCfg& chest) {
    GameBase* root = GameBase::Instance();
    if (!root) return;
    if (root->GetRes(Battle::ResType_power) < chest.Power) {
        Play("UI/refuse", 0.15f);
        if (MsgManager* bus = MsgManager::Instance())
            bus->SendMessage(MsgDefine::INFO_SEND_POPINFO, Tr("NoPower"), eInfoType::normal);
        return;
    }
    Play("UI/paper", 0.15f);
    root->ChangeRes(Battle::ResType_power, -chest.Power);
    ui.FreshMainInfo();
    OpenChest(ui, chest.Level);
}

void ChestOpen::OpenChest(MainUI& ui, int32_t level) {
    const ChestCfg* chest = ConfigManager::GetConfigByID<ChestCfg>(std::to_string(level));
    if (!chest) {
        kw::Log::Error("ChestCfg has no chest of level ", level);
        return;
    }
    const EventCfg* event = GetEvent(ui, level);
    if (!event) {
        kw::Log::Error("Chest ", chest->ID, " rolled no event; its list is empty or weighs nothing");
        return;
    }
    int32_t cost = 0;
    if (chest->Cost.size() >= 2 && chest->Cost[0] < chest->Cost[1])
        cost = kw::Random::Range(chest->Cost[0], chest->Cost[1]);
    else if (!chest->Cost.empty())
        cost = chest->Cost[0];
    if (ui.ChestAnim) ui.ChestAnim->SetTrigger("active");
    AddEvent(ui, event->ID, cost);
}

const EventCfg* ChestOpen::GetEvent(MainUI& ui, int32_t level) {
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
        if (ui.Events.Count() == 0) ui.GuideEvents = TutorialEvents;
        // Both tutorial events used and the tutorial still on: the chest's own roll serves.
        if (!ui.GuideEvents.empty()) {
            const auto at = static_cast<size_t>(kw::Random::Range(0, static_cast<int>(ui.GuideEvents.size())));
            const std::string id = ui.GuideEvents[at];
            ui.GuideEvents.erase(ui.GuideEvents.begin() + static_cast<std::ptrdiff_t>(at));
            return ConfigManager::GetConfigByID<EventCfg>(id);
        }
    }
    if (total <= 0) return nullptr;
    return PickWeighted(pairs, kw::Random::Range(0, total));
}

const EventCfg* ChestOpen::PickWeighted(const std::vector<std::pair<const EventCfg*, int32_t>>& pairs,
                                        int32_t r) {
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
        if (exact < limit) num = static_cast<int32_t>(exact);
    }
    if (num <= 0) num += 1;
    return num;
}

void ChestOpen::AddEvent(MainUI& ui, const std::string& id, int32_t cost) {
    ui.StartRoutine(OpenChestCoro(ui, id, cost));
}

void ChestOpen::TrimLog(MainUI& ui, int32_t keep) {
    while (ui.Events.Count() > keep) ui.Events.RemoveAt(0);
}

void ChestOpen::AddLogLine(MainUI& ui, const std::string& text) {
    BaseSlot* line = ui.Events.AddSlot<BaseSlot>();
    if (line && line->Value) line->Value->SetText(text);
}

RpcData::Item* ChestOpen::FindItemData(const std::string& id) {
    GameBase* root = GameBase::Instance();
    if (!root || !root->Account) return nullptr;
    for (RpcData::Item& item : *root->Account->mutable_items())
        if (item.id() == id) return &item;
    return nullptr;
}

kw::GameObject* ChestOpen::FindItem(MainUI& ui, const std::string& id) {
    for (BaseSlot* slot : ui.Bag.Slots<BaseSlot>()) {
        BagSlot* bag = slot ? slot->GetComponent<BagSlot>() : nullptr;
        if (bag && bag->gameObject()->activeInHierarchy() && bag->Id() == id) return bag->gameObject();
    }
    return nullptr;
}

kw::Routine ChestOpen::OpenChestCoro(MainUI& ui, std::string id, int32_t cost) {
    const EventCfg* e = ConfigManager::GetConfigByID<EventCfg>(id);
    if (!e) {
        kw::Log::Error("缺少配置", id);
        co_return;
    }
    std::string itemId;
    const ItemCfg* r = nullptr;
    int32_t num = 0;
    if (cost > 0 && e->Type == RpcData::ItemType_drop && !e->Items.empty()) {
        itemId = MathG::Random(e->Items);
        r = ConfigManager::GetConfigByID<ItemCfg>(itemId);
        if (!r) {
            kw::Log::Error("缺少配置", itemId);
            co_return;
        }
        num = StackSize(cost, r->Cost, kw::Random::Range(200, 400));
    }
    if (num <= 0) num += 1;

    TrimLog(ui);
    AddLogLine(ui, Tr(e->Desc));

    if (e->Type == RpcData::ItemType_power) {
        GameBase* root = GameBase::Instance();
        const int32_t g = kPowerGiftTimes * (ui.CurrentChest ? ui.CurrentChest->Power : 0);
        AddLogLine(ui, Tr("Get") + ":<color=#B3E0B1>" + Tr("业力") + "+" + std::to_string(g) + "</color>");
        if (root) root->ChangeRes(Battle::ResType_power, g);
        ui.FreshMainInfo();
        co_return;
    }
    if (e->Type == RpcData::ItemType_buff) {
        Battle* battle = Battle::Instance();
        if (!battle || battle->Buffs.size() > 2 || e->Items.empty()) {
            AddLogLine(ui, Tr("特殊事件"));
            co_return;
        }
        const std::string buffId = MathG::Random(e->Items);
        const BuffCfg* b = ConfigManager::GetConfigByID<BuffCfg>(buffId);
        if (!b) {
            kw::Log::Error("缺少配置", buffId);
            co_return;
        }
        ui.AddBuff(b->ID);
        AddLogLine(ui, Tr("获得buff") + ":<color=#79FFDA>" + Tr(b->Name) + "</color>");
        co_return;
    }
    if (e->Type != RpcData::ItemType_drop) co_return;

    auto cell = ui.itemSlots.find(itemId);
    kw::GameObject* shown = r ? FindItem(ui, itemId) : nullptr;
    const bool noRoom = static_cast<int32_t>(ui.itemSlots.size()) >= BagCapacity ||
                        ui.index >= static_cast<int32_t>(ui.Indexs.size());
    if (r && noRoom && !shown && cell == ui.itemSlots.end()) {
        AddLogLine(ui, Tr("背包已满"));
        co_return;
    }
    if (!r) co_return;

    AddLogLine(ui, Tr("Get") + ":<color=#B3E0B1>" + Tr(r->Name) + "+" + std::to_string(num) + "</color>");
    kw::Ref<kw::Transform> target;
    if (cell != ui.itemSlots.end()) {
        target = cell->second;
    } else if (!noRoom) {
        target = ui.Indexs[static_cast<size_t>(ui.index)];
        ui.itemSlots[itemId] = target;
        ui.index = std::min(ui.index + 1, BagCapacity);
    } else {
        // Shown in the bag but given no cell (more items than cells): fly onto the slot itself.
        target = shown->transform();
    }
    co_await kw::Seconds(0.1f);

    auto landing = std::make_shared<Landing>();
    landing->itemId = itemId;
    kw::Ref<MainUI> self(&ui);
    const std::string icon = r->Icon;
    for (int32_t i = 0; i < num; ++i) {
        PoolManager* pools = PoolManager::Instance();
        kw::GameObject* fly = pools && pools->FlyItem ? pools->FlyItem->Spawn(kFlyPath) : nullptr;
        if (!fly) {
            kw::Log::Error("No flying icon from ", kFlyPath);
            co_return;
        }
        kw::Transform* t = fly->transform();
        t->SetParent(ui.FlyItemNode.Get(), false);
        t->SetLocalPosition({0, 0, 0});
        t->SetLocalScale({1, 1, 1});
        t->SetLocalRotation(kw::Quat::Identity());
        SetIcon(fly, icon);
        kw::Ref<kw::GameObject> flyRef(fly);
        kw::DOLocalMove(t, MathG::RandomXY({0, 0, 0}, kFlySpread), 0.5f)
            .SetEase(kw::Ease::OutExpo)
            .OnComplete([self, flyRef, target, landing] {
                kw::GameObject* obj = flyRef.Get();
                kw::Transform* to = target.Get();
                if (!obj) return;
                if (!self || !to) {
                    if (PoolManager* p = PoolManager::Instance(); p && p->FlyItem) p->FlyItem->Recycle(obj);
                    return;
                }
                kw::DOMove(obj->transform(), to->position(), 0.4f)
                    .SetEase(kw::Ease::InOutQuad)
                    .OnComplete([self, flyRef, landing] {
                        MainUI* ui = self.Get();
                        kw::GameObject* o = flyRef.Get();
                        if (ui && o) Arrive(*ui, *landing, o);
                    });
            });
        if ((i + 1) % kBurst == 0) co_await kw::Seconds(0.1f);
    }
}

}  // namespace kindwater
