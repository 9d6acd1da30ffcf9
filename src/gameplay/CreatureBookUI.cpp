/*
 * Draws one list entry per row of the item table, and a count of how many are owned. Awake hooks
 * up the list's fill callback and a language listener; opening the window or changing the language
 * runs Show, which counts and hands the number of rows to the list, and the list calls back into
 * ShowEntry with a row. Ownership and seen maps are read from the live account at each fill, so an
 * entry is as fresh as its last fill.
 */
#include "src/gameplay/CreatureBookUI.h"

#include "dunmoor/friend.pb.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Image.h"
#include "src/audio/AudioManager.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/config/MapCfg.h"
#include "src/config/SpeciesCfg.h"
#include "src/core/GameBase.h"
#include "src/gameplay/CreatureBook.h"
#include "src/res/AtlasManager.h"

namespace kindwater {
namespace {

constexpr const char* kLargeAtlas = "ItemsLarge";
// Read on the entry's paper: jade for a gain, brick for a harm, brown for nothing.
constexpr const char* kGood = "#2F6B55";
constexpr const char* kBad = "#A3372B";
constexpr const char* kNone = "#6B5238";

std::string Tr(const std::string& term) { return kw::Localization::Translate(term); }

const RpcData::Account* LiveAccount() {
    GameBase* root = GameBase::Instance();
    return root && root->Account ? root->Account.get() : nullptr;
}

// Null both when the child is missing and when it has no Text, so SetText skips a label the entry
// doesn't have.
kw::Text* ChildText(kw::GameObject* entry, const char* name) {
    kw::Transform* t = entry->transform()->Find(name);
    return t ? t->gameObject()->GetComponent<kw::Text>() : nullptr;
}

void SetText(kw::GameObject* entry, const char* name, const std::string& text) {
    if (kw::Text* label = ChildText(entry, name)) label->SetText(text);
}

}  // namespace

void CreatureBookUI::Register(kw::Registry& r) {
    r.Component<CreatureBookUI>("CreatureBookUI", kw::Base<UIBase>{})
        .Field("List", &CreatureBookUI::List)
        .Field("Count", &CreatureBookUI::Count)
        .Field("CloseBtn", &CreatureBookUI::CloseBtn);
}

void CreatureBookUI::Awake() {
    UIBase::Awake();
    // The callbacks hold this reference and ask it again at each call, so one that fires with the
    // window gone does nothing.
    kw::Ref<CreatureBookUI> self(this);
    if (CloseBtn) CloseBtn->onClick.AddListener([self] {
        if (CreatureBookUI* ui = self.Get()) ui->Close();
    });
    if (InfiniteView* list = List.Get())
        list->onInitializeItem = [self](kw::GameObject* entry, int32_t row) {
            if (CreatureBookUI* ui = self.Get(); ui && entry) ui->ShowEntry(entry, row);
        };
    m_languageListener = kw::Localization::AddChangeListener([self] {
        if (CreatureBookUI* ui = self.Get()) ui->Show();
    });
}

void CreatureBookUI::OnOpen() {
    UIBase::OnOpen();
    Show();
}

void CreatureBookUI::OnClose() {
    kw::Localization::RemoveChangeListener(m_languageListener);
    m_languageListener = 0;
    if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/click", 0.15f);
    UIBase::OnClose();
}

void CreatureBookUI::Show() {
    const auto& items = ConfigManager::GetConfigList<ItemCfg>();
    const RpcData::Account* account = LiveAccount();
    int owned = 0;
    // Counting over the table, not over the account's list, leaves out owned ids that have no row,
    // so the count can't pass the total.
    if (account)
        for (const ItemCfg* item : items) owned += CreatureBook::Owned(*account, item->ID) ? 1 : 0;
    if (Count) {
        std::string text = Tr("Book.Count");
        // Each placeholder is replaced once and only if present, so a translation may put them in
        // either order or drop one. With 12 owned of 80, "{0}/{1}" becomes "12/80".
        if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(owned));
        if (auto at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, std::to_string(items.size()));
        Count->SetText(text);
    }
    // Init fills the band in view; the rest are filled as they scroll in.
    if (InfiniteView* list = List.Get()) list->Init(static_cast<int32_t>(items.size()));
}

std::string CreatureBookUI::PicturePath(const ItemCfg& item) {
    const auto slash = item.Icon.find('/');
    // Without a slash there is no atlas part to swap. With one, the slash is kept by substr, so
    // "Items/frog" turns into "ItemsLarge/frog".
    if (slash == std::string::npos) return item.Icon;
    // The atlas is asked once per window object; after that m_large holds 0 for no sprites or 1
    // for some.
    if (m_large < 0) m_large = AtlasManager::Instance()->GetSpriteList(kLargeAtlas).empty() ? 0 : 1;
    return m_large ? kLargeAtlas + item.Icon.substr(slash) : item.Icon;
}

std::string CreatureBookUI::MeritLine(const ItemCfg& item, bool owned) {
    const RpcData::Account* account = LiveAccount();
    std::string line;
    int n = 0;
    for (const MapCfg* map : ConfigManager::GetConfigList<MapCfg>()) {
        // Three places a line, so a place's name never breaks from its value.
        if (n > 0) line += n % MapsPerLine == 0 ? "\n" : "   ";
        ++n;
        line += Tr(map->Name) + " ";
        const auto index = static_cast<size_t>(map->Index);
        // The size test has to pass before Merit is indexed below. A negative map index becomes a
        // huge size_t in the cast and fails the same test, so it shows as unknown too.
        if (!owned || !account || !CreatureBook::Seen(*account, map->ID) || index >= item.Merit.size()) {
            line += Unknown;
            continue;
        }
        const int32_t merit = item.Merit[index];
        const char* colour = merit > 0 ? kGood : merit < 0 ? kBad : kNone;
        // A merit of 5 is written +5 in jade, -2 brings its own minus sign in brick, and 0 stays a
        // bare 0 in brown.
        line += std::string("<color=") + colour + ">" + (merit > 0 ? "+" : "") + std::to_string(merit) + "</color>";
    }
    return line;
}

void CreatureBookUI::ShowEntry(kw::GameObject* entry, int32_t row) {
    const auto& items = ConfigManager::GetConfigList<ItemCfg>();
    if (row < 0 || static_cast<size_t>(row) >= items.size()) return;
    const ItemCfg& item = *items[static_cast<size_t>(row)];
    const RpcData::Account* account = LiveAccount();
    const bool owned = account && CreatureBook::Owned(*account, item.ID);

    if (kw::Transform* t = entry->transform()->Find("Picture"))
        if (auto* picture = t->gameObject()->GetComponent<kw::Image>()) {
            kw::Sprite* sprite = AtlasManager::GetSprite(PicturePath(item));
            // The large atlas may lack this one sprite, so the item's own icon is tried next; if
            // that is missing too, the picture keeps the sprite it had.
            if (!sprite) sprite = AtlasManager::GetSprite(item.Icon);
            if (sprite) picture->SetSprite(sprite);
            // White is written for owned creatures as well, because an entry filled earlier may
            // still carry the silhouette tint.
            kw::Color tint = kw::Color::White();
            if (!owned) kw::Color::FromHex(SilhouetteColor, tint);
            picture->color = tint;
        }
    const SpeciesCfg* species = ConfigManager::GetConfigByID<SpeciesCfg>(item.Species);
    SetText(entry, "Name", owned ? Tr(item.Name) : Unknown);
    SetText(entry, "Species", owned && species ? Tr(species->Name) : Unknown);
    SetText(entry, "Desc", owned ? Tr(item.Desc) : Unknown);
    SetText(entry, "Merits", MeritLine(item, owned));
}

}  // namespace kindwater
