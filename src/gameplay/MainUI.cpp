/*
 * Draws the account, the battle state and the config tables into the window's controls, and passes
 * presses on to ChestOpen, Bag and BuffSystem. Awake binds the listeners, OnOpen restores the
 * buffs and then redraws through the Fresh methods, and Update handles just the hints and the
 * advert timer. The chest and map views take turns: OnChestBtn shows the first, ChangeMap the
 * second. The map, chest and advert buttons go through Free, which refuses while an icon under
 * FlyItemNode is active.
 */
#include "src/gameplay/MainUI.h"

#include "engine/core/Log.h"
#include "engine/data/Registry.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "src/audio/AudioManager.h"
#include "src/config/ConfigManager.h"
#include "src/config/LevelCfg.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/BuffSystem.h"
#include "src/gameplay/ChestLook.h"
#include "src/gameplay/CreatureBook.h"
#include "src/gameplay/MapSelectUI.h"
#include "src/gameplay/Moments.h"
#include "src/msg/MsgDefine.h"
#include "src/res/EffectManager.h"
#include "src/ui/widgets/ImageExtensions.h"
#include "src/msg/MsgManager.h"
#include "src/platform/ads/AdsUI.h"
#include "src/platform/ads/RewardAds.h"
#include "src/res/AtlasManager.h"
#include "src/ui/framework/BaseSlot.h"
#include "src/ui/framework/UIManager.h"
#include "src/util/MathG.h"
#include "src/util/NodeUtils.h"

namespace kindwater {
namespace {

constexpr float kAdsInterval = 3.0f;

void ClickSound() {
    if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/click", 0.15f);
}

void SetChildActive(kw::GameObject* slot, const char* name, bool active) {
    if (!slot) return;
    if (kw::Transform* child = slot->transform()->Find(name)) child->gameObject()->SetActive(active);
}

// A missing child, image or sprite leaves the picture as it was.
void SetChildSprite(kw::GameObject* slot, const char* name, const std::string& sprite) {
    if (!slot) return;
    kw::Transform* child = slot->transform()->Find(name);
    kw::Image* image = child ? child->gameObject()->GetComponent<kw::Image>() : nullptr;
    if (!image) return;
    if (kw::Sprite* s = AtlasManager::GetSprite(sprite)) image->SetSprite(s);
}

void ShowWhenEmpty(kw::GameObject* hint, const CommonGroup& group) {
    if (!hint) return;
    const bool empty = group.Count() == 0;
    // Runs every frame, so the object is touched only when its state has to change.
    if (hint->activeSelf() != empty) hint->SetActive(empty);
}

}  // namespace

void MainUI::Register(kw::Registry& r) {
    r.Component<MainUI>("MainUI", kw::Base<UIBase>{})
        .Field("Merit", &MainUI::Merit)
        .Field("Level", &MainUI::Level)
        .Field("LevelPower", &MainUI::LevelPower)
        .Field("AdsBtn", &MainUI::AdsBtn)
        .Field("LevelFill", &MainUI::LevelFill)
        .Field("LevelUp", &MainUI::LevelUp)
        .Field("LevelDown", &MainUI::LevelDown)
        .Field("Anim", &MainUI::Anim)
        .Field("ChestAnim", &MainUI::ChestAnim)
        .Field("TopNode", &MainUI::TopNode)
        .Field("IosTopNode", &MainUI::IosTopNode)
        .Field("AndroidTopNode", &MainUI::AndroidTopNode)
        .Field("Guide", &MainUI::Guide)
        .Field("Bag", &MainUI::Bag)
        .Field("Power", &MainUI::Power)
        .Field("PowerImg", &MainUI::PowerImg)
        .Field("ChestNode", &MainUI::ChestNode)
        .Field("ChestBtn", &MainUI::ChestBtn)
        .Field("Chests", &MainUI::Chests)
        .Field("Events", &MainUI::Events)
        .Field("Indexs", &MainUI::Indexs)
        .Field("FlyItemNode", &MainUI::FlyItemNode)
        .Field("Buffs", &MainUI::Buffs)
        .Field("MapGrid", &MainUI::MapGrid)
        .Field("Map", &MainUI::Map)
        .Field("MapBtn", &MainUI::MapBtn)
        .Field("Title", &MainUI::Title)
        .Field("MapNode", &MainUI::MapNode)
        .Field("Music", &MainUI::Music)
        .Field("MusicLife", &MainUI::MusicLife);
}

// Events, Indexs and Bag are declared before these two members in the class, so they are already
// built when handed over. Keep that order.
MainUI::MainUI() : m_chests(*this, Events, Indexs), m_bag(*this, Bag) {}

void MainUI::Awake() {
    UIBase::Awake();
    // The callbacks hold a Ref instead of this and check it on each call, so a press that finds no
    // window does nothing.
    kw::Ref<MainUI> self(this);
    if (BaseGridHandler* grid = MapGrid.Get()) {
        grid->AddTriggersListener(kw::EventTriggerType::PointerEnter, [self](kw::PointerEventData&) {
            if (MainUI* ui = self.Get()) ui->m_bag.MapGridEnter();
        });
        grid->AddTriggersListener(kw::EventTriggerType::PointerExit, [self](kw::PointerEventData&) {
            if (MainUI* ui = self.Get()) ui->m_bag.MapGridExit();
        });
    }
    // A listener id of 0 means not bound yet. Without the check, a second Awake would bind the
    // button again and one press would act twice.
    if (MapBtn && !m_mapListener)
        m_mapListener = MapBtn->onClick.AddListener([self] { if (MainUI* ui = self.Get()) ui->OnMapBtn(); });
    if (ChestBtn && !m_chestListener)
        m_chestListener = ChestBtn->onClick.AddListener([self] { if (MainUI* ui = self.Get()) ui->OnChestBtn(); });
    if (AdsBtn && !m_adsListener)
        m_adsListener = AdsBtn->onClick.AddListener([self] { if (MainUI* ui = self.Get()) ui->OnAdsBtn(); });

    GameBase* root = GameBase::Instance();
    // Every platform other than iOS, and a missing GameBase, takes the Android parent.
    kw::Transform* parent = root && root->Platform == Platform::IOS ? IosTopNode.Get() : AndroidTopNode.Get();
    if (TopNode && parent) NodeUtils::ResetParent(TopNode.Get(), parent);

    if (kw::Transform* hint = Frame() ? Frame()->Find("BuffHint") : nullptr) m_buffHint = hint->gameObject();
    if (kw::Transform* hint = Frame() ? Frame()->Find("ChestNode/EventLog/EventHint") : nullptr)
        m_eventHint = hint->gameObject();
}

void MainUI::OnOpen() {
    UIBase::OnOpen();
    GameBase* root = GameBase::Instance();
    Battle* battle = Battle::Instance();
    if (root && root->Account && battle) BuffSystem::RestoreBuffs(*battle, &Buffs, *root->Account);
    CreatureBook::CountBag();

    FreshBag();
    FreshMainInfo();
    FreshChest();
    FreshBuff();

    // A missing account counts as an empty bag. With nothing in the bag the window starts on the
    // chest view, otherwise on a random map; if the map table has no rows, the view is left as it
    // stands.
    const bool emptyBag = !root || !root->Account || root->Account->items_size() == 0;
    if (emptyBag) {
        OnChestBtn();
    } else if (const auto& maps = ConfigManager::GetConfigList<kindwater::MapCfg>(); !maps.empty()) {
        ChangeMap(MathG::Random(maps)->ID);
    }

    if (root && root->Account && root->Account->first() && Guide) Guide->ShowGuide();

    if (auto* audio = AudioManager::Instance()) audio->SetMusicList(Music, MusicLife);
}

void MainUI::OnClose() {
    // Closing while the pointer holds a stack must not lose it.
    m_bag.PutBackHeld();
    // Battle holds the buffs and can keep them after this window closes, so they must not go on
    // pointing at its slots.
    if (Battle* battle = Battle::Instance())
        for (auto& buff : battle->Buffs)
            if (buff) buff->Slot = nullptr;
    UIBase::OnClose();
}

void MainUI::Update() {
    ShowWhenEmpty(m_buffHint.Get(), Buffs);
    ShowWhenEmpty(m_eventHint.Get(), Events);
    checkAds += kw::Time::deltaTime();
    if (checkAds <= kAdsInterval) return;
    // Subtracting keeps the excess: at 3.2 s the request goes out and 0.2 s counts toward the
    // next. After one very long frame the following frames each make a request until the rest is
    // used up.
    checkAds -= kAdsInterval;
    RequestAds();
}

void MainUI::RequestAds() {
    if (RewardAds* ads = RewardAds::Instance()) ads->RequestAds();
}

void MainUI::FreshMainInfo() {
    GameBase* root = GameBase::Instance();
    Battle* battle = Battle::Instance();
    const LevelCfg* t = battle ? battle->CurrentMerit : nullptr;
    // Past this point battle is not null either, since t came from it; the NextMerit read below
    // relies on that.
    if (!root || !t) return;
    const int64_t m = root->GetRes(Battle::ResType_merits);
    const int64_t p = root->GetRes(Battle::ResType_power);

    if (Merit) Merit->SetText(MathG::NumToStringBig(m));
    if (Level) Level->SetText(kw::Localization::Translate(t->Name));
    if (LevelPower) LevelPower->SetText(kw::Localization::Translate("每秒业力") + "+" + std::to_string(t->Power));
    if (Power) Power->SetText(MathG::NumToStringBig(p));
    const auto& chests = ConfigManager::GetConfigList<ChestCfg>();
    const auto slots = Chests.Slots<BaseSlot>();
    // Slot i is paired with row i, which relies on FreshChest adding the slots in table order.
    // Prices follow the current power here without the slots being rebuilt.
    for (size_t i = 0; i < slots.size() && i < chests.size(); ++i)
        if (slots[i]) ChestLook::ShowPrice(*slots[i], *chests[i], p);
    // Over-full after a chest event until the next tick caps the stock; a cap of 0 reads full.
    if (PowerImg)
        PowerImg->fillAmount = t->Max != 0 ? static_cast<float>(static_cast<double>(p) / t->Max) : 1.0f;
    if (LevelFill) {
        LevelFill->color = m < 0 ? LevelDown : LevelUp;
        const LevelCfg* next = battle->NextMerit;
        // The bar is full above level 12, when no next title exists, or when both titles have the
        // same Merits, which would otherwise divide by zero.
        if (t->Level > 12 || !next || next->Merits == t->Merits) {
            LevelFill->fillAmount = 1.0f;
        } else {
            // The share of the way from this title to the next: with titles at 100 and 300 and 150
            // merits, 50 / 200 fills a quarter. If the next title lies lower, both differences
            // turn negative and the share stays positive. The casts prevent an integer division,
            // which would give 0 here.
            LevelFill->fillAmount = static_cast<float>(static_cast<double>(m - t->Merits) /
                                                       (static_cast<double>(next->Merits) - t->Merits));
        }
    }
}

void MainUI::FreshChest() {
    // The list is rebuilt from nothing, so slot pointers taken before this call must not be used
    // after it.
    Chests.Clear();
    Battle* battle = Battle::Instance();
    const LevelCfg* title = battle ? battle->CurrentMerit : nullptr;
    kw::Ref<MainUI> self(this);
    for (const ChestCfg* row : ConfigManager::GetConfigList<ChestCfg>()) {
        BaseSlot* slot = Chests.AddSlot<BaseSlot>();
        if (!slot) {
            kw::Log::Error("Chest slot could not be made for chest ", row->ID);
            continue;
        }
        kw::Button* button = slot->Btn.Get();
        // Drops whatever listeners the button came with, so that one press buys this row's chest
        // and no other.
        if (button) button->onClick.RemoveAllListeners();
        SetChildSprite(slot->gameObject(), "Icon", "Chests/" + row->ID);

        // A title at level 3 opens rows of level 3 and below. With no current title, every chest
        // is locked.
        const bool locked = !title || title->Level < row->Level;
        SetChildActive(slot->gameObject(), "Lock", locked);
        ChestLook::Show(*slot, *row, locked, GameBase::Instance() ? GameBase::Instance()->GetRes(Battle::ResType_power) : 0);
        // A locked market shows in grey until the title reaches it.
        if (kw::Transform* icon = slot->transform()->Find("Icon"))
            ImageExtensions::SetGray(icon->gameObject()->GetComponent<kw::Image>(), locked);
        if (button) button->interactable = !locked;
        if (locked) continue;
        // Reached on every rebuild for each unlocked row, not just when a chest first opens up, so
        // it has to bear repeated calls.
        m_chests.SeeUnlocked(*row);
        if (button) {
            // The listener keeps its own copy of the id and looks the row up at the press, so it
            // does not depend on the row pointer from this loop.
            const std::string id = row->ID;
            kw::Ref<kw::Transform> at(slot->transform());
            button->onClick.AddListener([self, id, at] {
                MainUI* ui = self.Get();
                const ChestCfg* chest = ConfigManager::GetConfigByID<ChestCfg>(id);
                if (ui && chest) ui->OpenChest(*chest, at.Get());
            });
        }
    }
}

void MainUI::OpenChest(const ChestCfg& chest, kw::Transform* slot) {
    // Buy comes first, so a purchase without a slot still goes through and just has no burst. A
    // refused purchase shows nothing.
    if (!m_chests.Buy(chest) || !slot) return;
    // On the slot, so the burst draws with the window and goes with it.
    EffectManager::Instance()->PlayEffectFollow(ChestOpenEffect, slot, ChestOpenEffectCap);
}

void MainUI::OnMeritChanged() {
    if (kw::Animator* anim = Anim.Get()) anim->SetTrigger("active");
    // A merit change can change the title and with it the locks, so the slots are rebuilt first;
    // FreshMainInfo then writes the prices into the new ones.
    FreshChest();
    FreshMainInfo();
}

void MainUI::PlayChestAnim() {
    if (kw::Animator* anim = ChestAnim.Get()) anim->SetTrigger("active");
}

void MainUI::FreshBag() { m_bag.Fresh(); }

void MainUI::FreshBuff() {
    if (Battle* battle = Battle::Instance()) BuffSystem::FreshBuff(*battle, Buffs);
}

// Null when there is no Battle. Adding and expiring pass the Buffs group along because they affect
// its slots, while finding needs only Battle.
std::shared_ptr<Buff> MainUI::AddBuff(const std::string& id) {
    Battle* battle = Battle::Instance();
    return battle ? BuffSystem::AddBuff(*battle, &Buffs, id) : nullptr;
}

std::shared_ptr<Buff> MainUI::FindBuff(const std::string& id) const {
    Battle* battle = Battle::Instance();
    return battle ? BuffSystem::FindBuff(*battle, id) : nullptr;
}

void MainUI::ShowBuffTime(Buff& buff) { BuffSystem::ShowTime(buff); }

void MainUI::ExpireBuff(Buff& buff) { BuffSystem::Expire(buff, &Buffs); }

void MainUI::ChangeMap(const std::string& mapId) {
    // Inside this class plain MapCfg names the member, so the row type needs its namespace. An
    // unknown id returns before anything is written.
    const kindwater::MapCfg* row = ConfigManager::GetConfigByID<kindwater::MapCfg>(mapId);
    if (!row) {
        kw::Log::Error("MapCfg has no row ", mapId, "; the map stays as it was");
        return;
    }
    MapCfg = row;
    Moments::Place(row->ID);
    CreatureBook::SeeMap(row->ID);
    if (Map) {
        // Without a sprite the old picture stays, though the title and the current map still
        // change.
        if (kw::Sprite* sprite = AtlasManager::GetSprite(row->Map)) Map->SetSprite(sprite);
    }
    if (Title) Title->SetText(kw::Localization::Translate(row->Name));
    // Choosing a map also leaves the chest view, so callers need not switch the nodes themselves.
    if (ChestNode) ChestNode->SetActive(false);
    if (MapNode) MapNode->SetActive(true);
}

bool MainUI::ChestView() const { return ChestNode && ChestNode->activeSelf(); }
bool MainUI::MapView() const { return MapNode && MapNode->activeSelf(); }

// Only active children count, so an icon left under the node but switched off does not block the
// buttons. If the node itself is hidden, or is unset, the window is not busy.
bool MainUI::Busy() const {
    kw::Transform* node = FlyItemNode.Get();
    if (!node) return false;
    for (int i = 0; i < node->childCount(); ++i) {
        kw::Transform* child = node->GetChild(i);
        if (child && child->gameObject()->activeInHierarchy()) return true;
    }
    return false;
}

// The click sounds even when the answer is no. The notice follows the view: an event in progress
// on the chest view, a release in progress otherwise.
bool MainUI::Free() {
    ClickSound();
    if (!Busy()) return true;
    const char* term = ChestView() ? "正在事件" : "正在放生";
    MsgManager::Instance()->SendMessage(MsgDefine::INFO_SEND_POPINFO, kw::Localization::Translate(term),
                                        eInfoType::normal);
    return false;
}

// Only opens the selection. The view changes later, when the chosen map comes back through
// ChangeMap.
void MainUI::OnMapBtn() {
    if (!Free()) return;
    UIManager::OpenUI<MapSelectUI>();
}

void MainUI::OnAdsBtn() {
    if (!Free()) return;
    UIManager::OpenUI<AdsUI>();
}

// A refusal changes nothing: cells are assigned and nodes swapped only after Free agrees. OnOpen
// calls this too, so opening with an empty bag also plays the click.
void MainUI::OnChestBtn() {
    if (!Free()) return;
    m_chests.AssignCells();
    if (ChestNode) ChestNode->SetActive(true);
    if (MapNode) MapNode->SetActive(false);
}

// Designated initializers must follow the order of the fields in Controls, so a new control goes
// at the same place in both lists. The groups and Indexs are given as addresses of the members
// themselves, while the two colours are copies.
MainUI::Controls MainUI::View() const {
    return {.Merit = Merit.Get(),
            .Level = Level.Get(),
            .LevelPower = LevelPower.Get(),
            .AdsBtn = AdsBtn.Get(),
            .LevelFill = LevelFill.Get(),
            .LevelUp = LevelUp,
            .LevelDown = LevelDown,
            .TopNode = TopNode.Get(),
            .IosTopNode = IosTopNode.Get(),
            .AndroidTopNode = AndroidTopNode.Get(),
            .Guide = Guide.Get(),
            .Bag = &Bag,
            .Power = Power.Get(),
            .PowerImg = PowerImg.Get(),
            .ChestNode = ChestNode.Get(),
            .ChestBtn = ChestBtn.Get(),
            .Chests = &Chests,
            .Events = &Events,
            .Indexs = &Indexs,
            .FlyItemNode = FlyItemNode.Get(),
            .Buffs = &Buffs,
            .MapGrid = MapGrid.Get(),
            .Map = Map.Get(),
            .MapBtn = MapBtn.Get(),
            .Title = Title.Get(),
            .MapNode = MapNode.Get()};
}

}  // namespace kindwater
