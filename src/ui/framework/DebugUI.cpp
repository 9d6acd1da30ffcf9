/*
 * Lets a tester change the running game from a small window. Each grant handler checks its input
 * and what it depends on first, and gives up with a logged warning before anything changes. Items,
 * power and merit need a live account, while buffs go through the main window and need it open.
 * The F12 handler belongs to no window instance, so it works while the window is closed.
 */
#include "src/ui/framework/DebugUI.h"

#include <charconv>

#include "engine/core/Keyboard.h"
#include "engine/core/Log.h"
#include "src/audio/AudioManager.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/CreatureBook.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {
namespace {

// The id of the installed F12 handler; 0 means none is installed.
int g_keyHandler = 0;

void Click() {
    if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/click", 0.15f);
}

// The account to change, or nullptr with a warning; a non-null result also means that
// GameBase::Instance() exists.
RpcData::Account* LiveAccount() {
    GameBase* root = GameBase::Instance();
    if (!root || !root->Account) {
        kw::Log::Warning("DebugUI: there is no account yet; nothing changed");
        return nullptr;
    }
    return root->Account.get();
}

}  // namespace

void DebugUI::Awake() {
    UIBase::Awake();
    kw::Ref<DebugUI> self(this);
    if (BgBtn) BgBtn->onClick.AddListener([self] { if (DebugUI* ui = self.Get()) ui->OnBgBtn(); });
    if (AddItem) AddItem->onClick.AddListener([self] { if (DebugUI* ui = self.Get()) ui->OnAddItem(); });
    if (AddBuff) AddBuff->onClick.AddListener([self] { if (DebugUI* ui = self.Get()) ui->OnAddBuff(); });
    if (AddPower) AddPower->onClick.AddListener([self] { if (DebugUI* ui = self.Get()) ui->OnAddPower(); });
    if (AddMerit) AddMerit->onClick.AddListener([self] { if (DebugUI* ui = self.Get()) ui->OnAddMerit(); });
}

std::optional<int32_t> DebugUI::ParseNum(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    // Empty or blank text has no first character to parse, and end is not usable either.
    if (begin == std::string::npos) return std::nullopt;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    // from_chars does not accept a leading plus, so it is skipped here: "+50" gives 50.
    if (*first == '+') ++first;
    int32_t value = 0;
    auto [stop, error] = std::from_chars(first, last, value);
    // The whole text has to be used up: "12a" stops at the a and is refused, and 3000000000 is
    // refused as out of range for 32 bits.
    if (error != std::errc() || stop != last) return std::nullopt;
    return value;
}

std::optional<int32_t> DebugUI::ReadNum() const {
    const std::string text = Num ? Num->text() : std::string();
    auto value = ParseNum(text);
    if (!value) kw::Log::Warning("DebugUI: '", text, "' is not a whole number; nothing changed");
    return value;
}

void DebugUI::OnBgBtn() {
    Click();
    Close();
}

void DebugUI::OnAddItem() {
    Click();
    const auto num = ReadNum();
    if (!num) return;
    const std::string id = Input ? Input->text() : std::string();
    // An item the tables do not know, or a stack of none, would sit in the save for good.
    if (!ConfigManager::GetConfigByID<ItemCfg>(id)) {
        kw::Log::Warning("DebugUI: there is no item '", id, "'; nothing changed");
        return;
    }
    if (*num < 1) {
        kw::Log::Warning("DebugUI: an item stack needs a count of 1 or more, not ", *num, "; nothing changed");
        return;
    }
    // Fetched after the input checks and before add_items, so a refused grant never leaves a
    // half-filled item in the account.
    RpcData::Account* account = LiveAccount();
    if (!account) return;
    RpcData::Item* item = account->add_items();
    item->set_id(id);
    item->set_uid(GameBase::MakeUid());
    item->set_num(*num);
    CreatureBook::Own(id);
    if (MainUI* main = UIManager::GetUI<MainUI>()) main->FreshBag();
    Close();
}

void DebugUI::OnAddBuff() {
    Click();
    const std::string id = Input ? Input->text() : std::string();
    MainUI* main = UIManager::GetUI<MainUI>();
    if (!main) {
        // Only the missing window is handled here; the id goes to AddBuff without a check.
        kw::Log::Warning("DebugUI: buffs are granted in the main window, which is not open; nothing changed");
        return;
    }
    main->AddBuff(id);
    Close();
}

void DebugUI::OnAddPower() {
    Click();
    const auto num = ReadNum();
    // LiveAccount is called for its check alone; once it passes, the GameBase instance below can
    // be used without another test. Negative numbers get through, so -50 reaches ChangeRes as -50.
    if (!num || !LiveAccount()) return;
    GameBase::Instance()->ChangeRes(Battle::ResType_power, *num);
    if (MainUI* main = UIManager::GetUI<MainUI>()) main->FreshMainInfo();
    Close();
}

void DebugUI::OnAddMerit() {
    Click();
    const auto num = ReadNum();
    if (!num || !LiveAccount()) return;
    Close();
    GameBase::Instance()->ChangeRes(Battle::ResType_merits, *num);
    // The level is updated before the main window is told, so OnMeritChanged runs after that
    // update.
    if (Battle* battle = Battle::Instance()) battle->UpdateLevel();
    // The title may have moved, and with it the chests on offer.
    if (MainUI* main = UIManager::GetUI<MainUI>()) main->OnMeritChanged();
}

void DebugUI::InstallKey() {
    // Any earlier handler goes first; otherwise a second install would overwrite its id and leave
    // two handlers, one of them no longer removable.
    RemoveKey();
    g_keyHandler = kw::Keyboard::AddKeyDownHandler([](kw::Key key) {
        // Other keys, and F12 while there is no UIManager, return false and do nothing.
        if (key != kw::Key::F12 || !UIManager::HasInstance()) return false;
        if (UIManager::CheckUI<DebugUI>()) UIManager::CloseUI<DebugUI>();
        else UIManager::OpenUI<DebugUI>();
        return true;
    });
}

void DebugUI::RemoveKey() {
    // Resetting the id to 0 makes a repeated call do nothing.
    if (g_keyHandler) kw::Keyboard::RemoveHandler(g_keyHandler);
    g_keyHandler = 0;
}

bool DebugUI::KeyInstalled() { return g_keyHandler != 0; }

}  // namespace kindwater
