#include "src/gameplay/BagSlot.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/tween/TransformTweens.h"
#include "src/audio/AudioManager.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/BuffSystem.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/MeritTip.h"
#include "src/res/AtlasManager.h"
#include "src/res/PoolManager.h"
#include "src/ui/framework/UIManager.h"
#include "src/util/MathG.h"

namespace kindwater {

namespace {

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
    dragNum = 1;
    slot = nullptr;
    delay = 0;
    if (kw::Image* icon = Icon.Get()) icon->raycastTarget = true;
}

void BagSlot::ChangeState(DragState s) {
    state = s;
    Show(DropTip, s == DragState::drop);
    Show(NumTip, s == DragState::num);
}

void BagSlot::OnPointerDown(kw::PointerEventData&) {
    MainUI* ui = Window();
    if (!ui || ui->ChestView() || !item || state != DragState::none) return;
    m_siblingIndex = transform()->GetSiblingIndex();
    transform()->SetParent(ui->transform(), true);
    if (kw::Image* icon = Icon.Get()) icon->raycastTarget = false;
    dragNum = 1;
    item->set_num(item->num() - 1);
    if (item->num() > 0) {
        if (BagSlot* rest = ui->Bag.AddSlot<BagSlot>()) {
            rest->transform()->SetSiblingIndex(m_siblingIndex);
            rest->SetUp(item);
            slot = rest;
        }
    }
    Show(MainNode, false);
    Show(DragNode, true);
    ui->DragSlot = kw::Ref<kw::Component>(this);
    Play("UI/getitem", 0.05f);
    ChangeState(DragState::num);
}

void BagSlot::OnDrag(kw::PointerEventData& e) {
    if (ChestShown() || state == DragState::none) return;
    kw::Vec3 p = transform()->localPosition();
    p.x += e.delta.x;
    p.y += e.delta.y;
    transform()->SetLocalPosition(p);
}

void BagSlot::OnBeginDrag(kw::PointerEventData&) {
    if (ChestShown() || state == DragState::none) return;
    ChangeState(DragState::move);
}

void BagSlot::OnPointerUp(kw::PointerEventData&) {
    MainUI* ui = Window();
    if (!ui || ui->ChestView() || state == DragState::none) return;
    Play("UI/getitem", 0.05f);
    ui->Bag.RemoveSlot(gameObject());
    // Settled before the bag is touched: rebuilding it may reuse this very slot, and a release
    // may take the item out of the account.
    RpcData::Item* taken = item;
    const DragState was = state;
    const int32_t count = dragNum;
    item = nullptr;
    slot = nullptr;
    ChangeState(DragState::none);
    ui->DragSlot = nullptr;
    if (!taken) return;
    if (was == DragState::drop) {
        DropItem(*ui, transform()->position(), *taken, count);
    } else {
        taken->set_num(taken->num() + count);
        ui->FreshBag();
    }
}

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
    if (kw::Text* name2 = Name2.Get()) name2->SetText(itemName + "x" + std::to_string(dragNum));
    if (BagSlot* rest = slot.Get()) {
        if (rest->Num) rest->Num->SetText(std::to_string(item->num()));
        if (item->num() <= 0) {
            ui->Bag.RemoveSlot(rest->gameObject());
            slot = nullptr;
        }
    }
}

void BagSlot::MapGridEnter(MainUI& ui) {
    auto* dragged = dynamic_cast<BagSlot*>(ui.DragSlot.Get());
    if (!dragged) return;
    dragged->ChangeState(DragState::drop);
    GameBase* root = GameBase::Instance();
    if (root && root->Account && root->Account->first()) {
        root->Account->set_first(false);
        // The tutorial ends with the first drag onto the map.
        if (UIManager* windows = UIManager::Instance()) windows->CloseUI("GuideUI");
    }
}

void BagSlot::MapGridExit(MainUI& ui) {
    if (auto* dragged = dynamic_cast<BagSlot*>(ui.DragSlot.Get())) dragged->ChangeState(DragState::move);
}

void BagSlot::DropItem(MainUI& ui, kw::Vec3 position, const RpcData::Item& item, int32_t count) {
    // Copied first: removing the item from the account frees it.
    const std::string id = item.id();
    GameBase* root = GameBase::Instance();
    if (item.num() <= 0 && root && root->Account) {
        auto* items = root->Account->mutable_items();
        for (int i = 0; i < items->size(); ++i) {
            if (&items->Get(i) == &item) {
                items->DeleteSubrange(i, 1);
                break;
            }
        }
    }
    ui.StartRoutine(DropItemCoro(ui, position, id, count));
}

kw::Routine BagSlot::DropItemCoro(MainUI& ui, kw::Vec3 position, std::string itemId, int32_t count) {
    const ItemCfg* cfg = ConfigManager::GetConfigByID<ItemCfg>(itemId);
    if (!cfg || !ui.MapCfg) {
        kw::Log::Error("Release of ", itemId, " without its item or map row");
        co_return;
    }
    const auto index = static_cast<size_t>(ui.MapCfg->Index);
    int32_t merit = index < cfg->Merit.size() ? cfg->Merit[index] : 0;
    if (Battle* battle = Battle::Instance()) merit = BuffSystem::ApplyBuffs(merit, cfg->Species, ui.MapCfg->ID, battle->Buffs);
    kw::Ref<MainUI> self(&ui);
    if (count < 2) {
        ShowMeritTip(ui, position, merit);
        co_await kw::NextFrame();
        co_return;
    }
    PoolManager* pools = PoolManager::Instance();
    const std::string icon = cfg->Icon;
    for (int32_t i = 0; i < count; ++i) {
        MainUI* window = self.Get();
        if (!window) co_return;
        kw::Transform* flyNode = window->FlyItemNode.Get();
        kw::GameObject* fly = pools && pools->FlyItem && flyNode ? pools->FlyItem->Spawn("System/Slot/FlyItem") : nullptr;
        if (!fly) {
            // No icon to fly: the merit still counts.
            ShowMeritTip(*window, position, merit);
        } else {
            kw::Transform* t = fly->transform();
            t->SetParent(flyNode, false);
            t->SetLocalPosition({0, 0, 0});
            t->SetLocalScale({1, 1, 1});
            t->SetPosition(position);
            if (auto* image = fly->GetComponentInChildren<kw::Image>())
                if (kw::Sprite* sprite = AtlasManager::GetSprite(icon)) image->SetSprite(sprite);
            const kw::Vec3 landing = MathG::RandomXY(flyNode->position(), 1.f);
            kw::Ref<kw::GameObject> flyRef(fly);
            kw::DOMove(t, MathG::RandomXY(position, 1.f), 0.5f)
                .SetEase(kw::Ease::OutExpo)
                .OnComplete([self, flyRef, landing, merit] {
                    kw::GameObject* f = flyRef.Get();
                    if (!f) return;
                    kw::DOMove(f->transform(), landing, kw::Random::Range(0.25f, 0.4f))
                        .SetEase(kw::Ease::InOutQuad)
                        .OnComplete([self, flyRef, landing, merit] {
                            if (MainUI* w = self.Get()) ShowMeritTip(*w, landing, merit);
                            PoolManager* p = PoolManager::Instance();
                            if (kw::GameObject* g = flyRef.Get(); g && p && p->FlyItem) p->FlyItem->Recycle(g);
                        });
                });
        }
        if ((i + 1) % 5 == 0 && i + 1 < count) co_await kw::Seconds(0.1f);
    }
    co_await kw::NextFrame();
}

void BagSlot::ShowMeritTip(MainUI& ui, kw::Vec3 position, int32_t merit) {
    if (merit == 0) return;
    if (kw::Animator* anim = ui.Anim.Get()) anim->SetTrigger("active");
    if (GameBase* root = GameBase::Instance()) root->ChangeRes(Battle::ResType_merits, merit);
    if (Battle* battle = Battle::Instance()) battle->UpdateLevel();
    ui.FreshChest();
    ui.FreshMainInfo();
    PoolManager* pools = PoolManager::Instance();
    kw::GameObject* tip = pools && pools->MeritTip ? pools->MeritTip->Spawn("System/Slot/MeritTip") : nullptr;
    if (tip) {
        kw::Transform* t = tip->transform();
        t->SetParent(ui.transform(), false);
        t->SetLocalPosition({0, 0, 0});
        t->SetLocalScale({1, 1, 1});
        t->SetPosition(position);
        const std::string term = kw::Localization::Translate("Merit");
        if (auto* slotTip = tip->GetComponent<MeritTipSlot>(); slotTip && slotTip->Value) {
            slotTip->Value->SetText(merit < 0 ? "<color=#FF9B91>" + term + std::to_string(merit) + "</color>"
                                              : "<color=#7AEB38>" + term + "+" + std::to_string(merit) + "</color>");
        }
    }
    Play("UI/merit", 0.05f);
}

}  // namespace kindwater
