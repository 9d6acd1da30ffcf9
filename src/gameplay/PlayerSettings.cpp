/*
 * Writes a setting to its store and pushes it to the running system in the same call, so a change
 * needs no restart. The on/off choices go through Flag and SetFlag into the preferences, while
 * language, volumes and name go into the live account. Install replays the stored preferences once
 * and hooks F11 and focus changes, which come back into the same methods the settings window uses.
 * StartNewGame relies on KeepOldSave and carries the settings, though not the name, over to the
 * fresh account.
 */
#include "src/gameplay/PlayerSettings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Keyboard.h"
#include "engine/i18n/Localization.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Screen.h"
#include "src/audio/AudioManager.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/MainUI.h"
#include "src/platform/login/LoginHolder.h"
#include "src/save/AccountDataExtend.h"
#include "src/save/GameDataManager.h"
#include "src/ui/framework/UIManager.h"
#include "src/util/MathG.h"
#include "src/util/SensitiveManager.h"

namespace kindwater {
namespace {

// Ids of the handlers now installed, 0 for none. Install uses them to replace its own handlers
// when called again; two F11 handlers would toggle full screen twice and cancel out.
int g_keyHandler = 0;
int g_focusListener = 0;

// Only a stored 1 reads as true; the fallback counts only while the key is missing.
bool Flag(const char* key, bool fallback) { return kw::PlayerPrefs::GetInt(key, fallback ? 1 : 0) == 1; }
void SetFlag(const char* key, bool value) {
    kw::PlayerPrefs::SetInt(key, value ? 1 : 0);
    kw::PlayerPrefs::Save();
}

// Null without an account. Otherwise it points into the account, so it must not be held across
// StartNewGame, which replaces the account.
RpcData::Setting* LiveSetting() {
    GameBase* root = GameBase::Instance();
    return root && root->Account ? root->Account->mutable_setting() : nullptr;
}

// Texts that the main window wrote itself follow the language at once too.
void RefreshMain() {
    MainUI* main = UIManager::GetUI<MainUI>();
    if (!main) return;
    main->FreshMainInfo();
    main->FreshChest();
    // The bag is left alone while the window is busy or a stack is held, so a refresh cannot
    // disturb a move under way.
    if (!main->Busy() && main->GetBag().HeldCount() == 0) main->FreshBag();
    // Changing to the map already shown makes the window write its map texts again.
    if (main->MapView() && main->CurrentMap()) main->ChangeMap(main->CurrentMap()->ID);
}

// Counts the bytes that do not continue a character (continuation bytes are 10xxxxxx), so a name
// of two Chinese characters is six bytes but counts as 2.
size_t Utf8Length(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

void PlayerSettings::Install() {
    MathG::SetShortNumbers(ShortNumbers());
    kw::Screen::SetFullScreen(FullScreen());
    // The width key stands for both sizes, since the listener below writes them together.
    if (kw::PlayerPrefs::HasKey(kWindowWidthKey) && !FullScreen())
        kw::Screen::SetWindowSize(kw::PlayerPrefs::GetInt(kWindowWidthKey), kw::PlayerPrefs::GetInt(kWindowHeightKey));
    if (g_keyHandler) kw::Keyboard::RemoveHandler(g_keyHandler);
    g_keyHandler = kw::Keyboard::AddKeyDownHandler([](kw::Key key) {
        if (key != kw::Key::F11) return false;
        SetFullScreen(!FullScreen());
        return true;
    });
    if (g_focusListener) kw::Application::RemoveFocusListener(g_focusListener);
    g_focusListener = kw::Application::AddFocusListener([](bool focused) { OnFocus(focused); });
    kw::Screen::SetWindowSizeListener([](int width, int height) {
        // Full-screen sizes are not stored, so the last windowed size is still there for the next
        // start.
        if (FullScreen()) return;
        kw::PlayerPrefs::SetInt(kWindowWidthKey, width);
        kw::PlayerPrefs::SetInt(kWindowHeightKey, height);
    });
}

bool PlayerSettings::ShortNumbers() { return Flag(kShortNumbersKey, true); }

void PlayerSettings::SetShortNumbers(bool value) {
    SetFlag(kShortNumbersKey, value);
    MathG::SetShortNumbers(value);
    RefreshMain();
}

bool PlayerSettings::FullScreen() { return Flag(kFullScreenKey, false); }

void PlayerSettings::SetFullScreen(bool value) {
    // The flag goes first: a resize reported during the switch is judged by FullScreen(), which
    // must already give the new state.
    SetFlag(kFullScreenKey, value);
    kw::Screen::SetFullScreen(value);
}

bool PlayerSettings::MuteUnfocused() { return Flag(kMuteUnfocusedKey, true); }

void PlayerSettings::SetMuteUnfocused(bool value) {
    SetFlag(kMuteUnfocusedKey, value);
    // Turned off while unfocused: the sound comes back now.
    if (!value) OnFocus(true);
}

void PlayerSettings::OnFocus(bool focused) {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    // Gaining focus lifts the quiet whatever the preference says; losing it sets the quiet only
    // when the preference is on.
    audio->SetUnfocusedQuiet(!focused && MuteUnfocused());
}

void PlayerSettings::SetMusicVolume(float value) {
    // Out-of-range values are pulled to the nearest end, so 1.3 is stored and played as 1. The
    // account and the audio manager are updated independently, and either may be absent.
    value = std::clamp(value, 0.f, 1.f);
    if (RpcData::Setting* s = LiveSetting()) s->set_music(value);
    if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicVolume(value);
}

void PlayerSettings::SetSoundVolume(float value) {
    value = std::clamp(value, 0.f, 1.f);
    if (RpcData::Setting* s = LiveSetting()) s->set_audio(value);
    if (AudioManager* audio = AudioManager::Instance()) audio->SetAudioVolume(value);
}

void PlayerSettings::SetLanguage(int32_t type) {
    // Numbers outside the enum are ignored before the cast below.
    if (!RpcData::LanguageType_IsValid(type)) return;
    // Stored before the change is announced, so a listener that asks Language() already gets the
    // new one.
    if (RpcData::Setting* s = LiveSetting()) s->set_language(static_cast<RpcData::LanguageType>(type));
    // Every open window's term texts follow through the window manager's language listener.
    if (GameBase* root = GameBase::Instance()) root->ChangeLanguage(type);
    RefreshMain();
}

int32_t PlayerSettings::Language() {
    RpcData::Setting* s = LiveSetting();
    return s ? s->language() : RpcData::EN;
}

// Returns the term of the refusal, not translated text, so the caller can translate it again after
// a language change. The account is touched only when every check has passed.
std::string PlayerSettings::SetName(const std::string& raw) {
    const auto first = raw.find_first_not_of(" \t\r\n");
    const auto last = raw.find_last_not_of(" \t\r\n");
    // For "  Ann " first is 2 and last is 4, which gives three characters from position 2. A blank
    // name has no first character and becomes empty.
    const std::string name = first == std::string::npos ? "" : raw.substr(first, last - first + 1);
    if (name.empty()) return "Settings.NameEmpty";
    // Measured after trimming and in characters, so outer spaces do not count against the limit.
    if (Utf8Length(name) > kNameLimit) return "Settings.NameLong";
    if (SensitiveManager* filter = SensitiveManager::Instance(); filter && !filter->SearchSent(0, name))
        return "Settings.NameRefused";
    GameBase* root = GameBase::Instance();
    if (!root || !root->Account) return "Settings.NameRefused";
    root->Account->set_nickname(name);
    return "";
}

std::string PlayerSettings::Name() {
    GameBase* root = GameBase::Instance();
    return root && root->Account ? root->Account->nickname() : "";
}

std::string PlayerSettings::RandomName() {
    SensitiveManager* filter = SensitiveManager::Instance();
    if (!filter) return "";
    // The filter is made with no names: the suggestions are the terms Name.Random.1, 2, ...
    // for as far as the loaded terms go.
    if (filter->NamesPath.empty())
        for (int i = 1;; ++i) {
            std::string term = "Name.Random." + std::to_string(i);
            if (!kw::Localization::HasTerm(term)) break;
            filter->NamesPath.push_back(std::move(term));
        }
    if (filter->NamesPath.empty()) return "";
    // A press should change the name, and never to one the filter would refuse.
    const std::string current = Name();
    std::string name;
    // The limit ends the search when the list cannot offer a different name, such as a single
    // entry equal to the current one.
    for (int tries = 0; tries < 8; ++tries) {
        name = filter->GetRandomName();
        if (name != current && filter->SearchSent(0, name)) break;
    }
    return name;
}

std::string PlayerSettings::KeepOldSave() {
    const std::string path = GameDataManager::SaveFilePath("save");
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return "";
    const kw::DateTime now = kw::Clock::Now();
    char stamp[32];
    // The stamp takes 20 characters for a four-digit year. Two copies made within one second share
    // a name, and the later one overwrites the earlier.
    std::snprintf(stamp, sizeof stamp, "save-%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    const std::string kept = GameDataManager::SaveFilePath(stamp);
    std::filesystem::copy_file(path, kept, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        kw::Log::Error("The old save could not be kept as ", kept, ": ", ec.message());
        return "";
    }
    kw::Log::Info("The old save is kept as ", kept);
    return stamp;
}

bool PlayerSettings::StartNewGame() {
    GameBase* root = GameBase::Instance();
    Battle* battle = Battle::Instance();
    if (!root || !root->Account || !battle) return false;
    // Nothing is thrown away unkept: a save that cannot be copied stops the new game.
    if (KeepOldSave().empty() && std::filesystem::exists(GameDataManager::SaveFilePath("save"))) return false;
    // A copy, not a reference: the account that owns these settings is replaced below.
    const RpcData::Setting setting = root->Account->setting();
    UIManager::Instance()->CloseAllUI();
    // Buffs live in the battle, not in the account, so they would otherwise carry over into the
    // new game.
    battle->Buffs.clear();
    root->Account = AccountDataExtend::MakeAccount();
    *root->Account->mutable_setting() = setting;
    if (LoginHolder* login = root->LoginHolder.Get()) login->Save();
    kw::Log::Info("A new game starts");
    battle->StartBattle();
    return true;
}

}  // namespace kindwater
