/*
 * Drives the settings window as a player would, over the open main window, and checks what each
 * control changes: the sound, the language, the number format, the screen, the player's name and
 * the save itself. Most tests start from OpenSettings, which boots the game and returns the
 * window. Restart carries the saved data through a full tear-down, after which the test must boot
 * again and fetch its objects anew. The tests that take pictures start the offscreen backend and
 * load the shipped tables before they boot.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Keyboard.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Screen.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Image.h"
#include "src/audio/AudioManager.h"
#include "src/config/ChestCfg.h"
#include "src/config/LevelCfg.h"
#include "src/config/MapCfg.h"
#include "src/config/SpeciesCfg.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/PlayerSettings.h"
#include "src/gameplay/SettingsUI.h"
#include "src/gameplay/StatsUI.h"
#include "src/save/GameDataManager.h"
#include "src/ui/framework/CommonConfirmUI.h"
#include "src/ui/framework/EscapeKey.h"
#include "src/ui/framework/UIManager.h"
#include "src/util/MathG.h"
#include "src/util/SensitiveManager.h"
#include "src/platform/login/LoginHolder.h"
#include "src/save/AccountDataExtend.h"
#include "tests/game/gameplay/ScreenshotFixture.h"

namespace kindwater::test {
namespace {

class SettingsTest : public ScreenshotFixture {
protected:
    void SetUp() override {
        ScreenshotFixture::SetUp();
        kw::Screen::SetSize(1080, 1920);
    }
    // The number format and the focus flag are static and outlive a test, so they are put back
    // here. Restart passes through here too, which means a setting found after it was read from
    // the saved data and not left over in memory.
    void TearDown() override {
        MathG::SetShortNumbers(true);
        kw::Application::SetFocused(true);
        ScreenshotFixture::TearDown();
    }
    // The main window of a returning player, with the settings open over it.
    SettingsUI* OpenSettings() {
        // A null result means that the boot or the main window failed, so callers assert on it
        // before they touch a control.
        if (!Boot()) return nullptr;
        GameBase::Instance()->Account->set_first(false);
        Battle::Instance()->UpdateLevel();
        if (!UIManager::OpenUI<MainUI>()) return nullptr;
        SettingsUI* ui = UIManager::OpenUI<SettingsUI>();
        Frames(30);
        return ui;
    }
    // Saves, shuts the game down as closing it does and boots it again on the same data.
    void Restart() {
        GameBase::Instance()->LoginHolder->Save();
        // The mute switch is kept in PlayerPrefs and not in the account, so saving the account
        // alone would lose it.
        kw::PlayerPrefs::Flush();
        // The data is set aside before TearDown and copied back after SetUp, so it survives
        // whatever those two do with the data directory. dataDir() is asked again for the second
        // copy, and overwriting lets the kept files win over fresh ones. The game is not booted
        // here, and pointers taken before the call must not be used after it.
        const std::string kept = kwtest::MakeTempDir("kept");
        std::filesystem::copy(dataDir(), kept, std::filesystem::copy_options::recursive);
        TearDown();
        SetUp();
        std::filesystem::copy(kept, dataDir(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove_all(kept);
    }
};

TEST_F(SettingsTest, EachSettingAppliesAtOnceToTheOpenWindows) {
    SettingsUI* ui = OpenSettings();
    ASSERT_NE(ui, nullptr);
    MainUI* main = UIManager::GetUI<MainUI>();
    AudioManager* audio = AudioManager::Instance();

    // The sliders are read back with no frame in between, while the switches below get 12 frames,
    // a fifth of a second, before their effect is checked.
    ui->MusicSlider->SetValue(0.25f);
    ui->SoundSlider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio->AudioVolume(), 0.5f);
    EXPECT_FLOAT_EQ(GameBase::Instance()->Account->setting().music(), 0.25f);

    ui->SoundSwitch->OnClickButton();  // on -> off
    Frames(12);
    EXPECT_TRUE(audio->IsAudioMute());
    EXPECT_EQ(kw::PlayerPrefs::GetInt(AudioManager::AUDIO_MUTE_KEY_NAME), 1);

    // The music switch off takes the track away; on again, the same track comes back.
    ui->MusicSwitch->OnClickButton();
    Frames(12);
    EXPECT_TRUE(audio->IsMusicMute());
    // The music has two sources and either may carry the track, so both must be silent.
    EXPECT_FALSE(audio->m_musicSource->isPlaying() || audio->m_musicViceSource->isPlaying());
    ui->MusicSwitch->OnClickButton();
    Frames(240);
    EXPECT_FALSE(audio->IsMusicMute());
    // The source is looked up through musicIndex, because the track may come back on either of the
    // two.
    kw::AudioSource* music = audio->musicSources[audio->musicIndex].Get();
    EXPECT_TRUE(music->isPlaying());
    ASSERT_TRUE(music->clip());
    EXPECT_EQ(audio->NextMusic, "Music/" + audio->MusicList.front());

    // Language: the account, the window's own terms and the main window's written texts.
    ui->LangBtns[RpcData::JP]->onClick.Invoke();
    EXPECT_EQ(GameBase::Instance()->Account->setting().language(), RpcData::JP);
    EXPECT_EQ(kw::Localization::CurrentLanguage(), "ja");
    EXPECT_TRUE(ui->transform()->Find("Frame/Panel/Lang3/Selected")->gameObject()->activeSelf());
    EXPECT_FALSE(ui->transform()->Find("Frame/Panel/Lang1/Selected")->gameObject()->activeSelf());
    // The chosen language's button is tinted, the others are not.
    EXPECT_NE(ui->LangBtns[RpcData::JP]->gameObject()->GetComponent<kw::Image>()->color, kw::Color::White());
    EXPECT_EQ(ui->LangBtns[RpcData::EN]->gameObject()->GetComponent<kw::Image>()->color, kw::Color::White());
    EXPECT_EQ(ui->transform()->Find("Frame/Panel/Title")->GetComponent<kw::Text>()->text,
              kw::Localization::Translate("Settings.Title"));
    // rfind from position 0 finds only a match at the very start, so this tests the translated
    // label and leaves the number after it open.
    EXPECT_EQ(main->View().LevelPower->text.rfind(kw::Localization::Translate("每秒业力"), 0), 0u);

    // Numbers in full.
    SetRes(Battle::ResType_power, 12345);
    ui->NumberSwitch->OnClickButton();
    Frames(12);
    EXPECT_FALSE(PlayerSettings::ShortNumbers());
    // Called directly so that the check does not depend on when the window next refreshes its
    // numbers.
    main->FreshMainInfo();
    EXPECT_EQ(main->View().Power->text, "12,345");

    // Full screen: asked of the screen, and F11 turns it back.
    ui->FullScreenSwitch->OnClickButton();
    Frames(12);
    EXPECT_TRUE(kw::Screen::fullScreen());
    // The key must turn back both the screen and the stored setting; otherwise the switch and the
    // screen would disagree.
    kw::Keyboard::Press(kw::Key::F11);
    EXPECT_FALSE(kw::Screen::fullScreen());
    EXPECT_FALSE(PlayerSettings::FullScreen());

    // Quiet while the window is away, by default; not once switched off.
    kw::Application::SetFocused(false);
    EXPECT_TRUE(audio->UnfocusedQuiet());
    kw::Application::SetFocused(true);
    EXPECT_FALSE(audio->UnfocusedQuiet());
    ui->FocusSwitch->OnClickButton();
    Frames(12);
    kw::Application::SetFocused(false);
    EXPECT_FALSE(audio->UnfocusedQuiet());
    kw::Application::SetFocused(true);
}

TEST_F(SettingsTest, SettingsHoldAfterARestart) {
    SettingsUI* ui = OpenSettings();
    ASSERT_NE(ui, nullptr);
    ui->MusicSlider->SetValue(0.3f);
    ui->SoundSwitch->OnClickButton();
    ui->NumberSwitch->OnClickButton();
    Frames(12);
    ui->LangBtns[RpcData::TCN]->onClick.Invoke();
    ui->CommitName("Lin");
    // The window and account used so far end here; everything below is fetched from the newly
    // booted game.
    Restart();

    ASSERT_TRUE(BootToReady());
    RpcData::Account& account = *GameBase::Instance()->Account;
    EXPECT_FLOAT_EQ(account.setting().music(), 0.3f);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->MusicVolume(), 0.3f);
    EXPECT_TRUE(AudioManager::Instance()->IsAudioMute());
    EXPECT_EQ(account.setting().language(), RpcData::TCN);
    EXPECT_EQ(kw::Localization::CurrentLanguage(), "zh-TW");
    EXPECT_EQ(account.nickname(), "Lin");
    // TearDown set short numbers back to true during the restart, so false can only come from the
    // saved data.
    EXPECT_FALSE(MathG::ShortNumbers());
}

TEST_F(SettingsTest, ANameIsTrimmedCheckedAndRefusedWithAReason) {
    SettingsUI* ui = OpenSettings();
    ASSERT_NE(ui, nullptr);
    struct Case {
        std::string typed, kept, why;
    };
    // The cases run in order and share one name: the first stores Mei, the next two are refused
    // and must leave Mei in place, and the last replaces it. The limit lies at 12 characters: 13
    // letters are refused, while 12 Chinese characters pass although they take 36 bytes.
    const Case cases[] = {
        {"  Mei  ", "Mei", ""},
        {"   ", "Mei", "Settings.NameEmpty"},
        {"abcdefghijklm", "Mei", "Settings.NameLong"},
        {"十二个字的名字十二个字的", "十二个字的名字十二个字的", ""},  // 12 characters, 36 bytes
    };
    for (const Case& c : cases) {
        ui->CommitName(c.typed);
        EXPECT_EQ(PlayerSettings::Name(), c.kept) << c.typed;
        // An empty reason stands for an accepted name, which has a hint of its own.
        EXPECT_EQ(ui->NameHint->text, kw::Localization::Translate(c.why.empty() ? "Settings.NameKept" : c.why));
        // The input falls back to the stored name, so a refused text does not stay in the field,
        // and the trimmed form replaces what was typed.
        EXPECT_EQ(ui->NameInput->text(), c.kept);
    }
    // A listed word is refused.
    SensitiveManager* filter = SensitiveManager::Instance();
    filter->AddWord("badword");
    // The listed word is only part of the name, so the filter has to look inside it. Nine letters
    // are within the length limit, which leaves the word as the reason.
    EXPECT_EQ(PlayerSettings::SetName("mybadword"), "Settings.NameRefused");
    // Random always changes the name, to one of the suggested names, and says it was kept.
    for (int press = 0; press < 5; ++press) {
        // Each press is compared with the name just before it, so a pick that repeats the current
        // name fails. Several presses make such a repeat more likely to show.
        const std::string before = PlayerSettings::Name();
        ui->RandomNameBtn->onClick.Invoke();
        const std::string name = PlayerSettings::Name();
        EXPECT_NE(name, before);
        bool suggested = false;
        // Walks Name.Random.1, Name.Random.2 and on to the first number without a term, so the
        // terms must be numbered without a gap for all of them to count.
        for (int i = 1; kw::Localization::HasTerm("Name.Random." + std::to_string(i)); ++i)
            suggested = suggested || kw::Localization::Translate("Name.Random." + std::to_string(i)) == name;
        EXPECT_TRUE(suggested) << name;
        EXPECT_EQ(ui->NameInput->text(), name);
        EXPECT_EQ(ui->NameHint->text, kw::Localization::Translate("Settings.NameKept"));
    }
}

TEST_F(SettingsTest, EscapeClosesTheCreditsBeforeTheSettings) {
    SettingsUI* ui = OpenSettings();
    ASSERT_NE(ui, nullptr);
    // The credits are an object inside the settings window and are only hidden, whereas the
    // settings close as a window. One Escape must therefore take away just one layer.
    ui->CreditsBtn->onClick.Invoke();
    ASSERT_TRUE(ui->Credits->activeSelf());
    EXPECT_TRUE(EscapeKey::Handle());
    Frames(2);
    EXPECT_FALSE(ui->Credits->activeSelf());
    EXPECT_TRUE(UIManager::CheckUI<SettingsUI>());
    EXPECT_TRUE(EscapeKey::Handle());
    Frames(2);
    EXPECT_FALSE(UIManager::CheckUI<SettingsUI>());
}

TEST_F(SettingsTest, TheNameHintFollowsTheLanguage) {
    SettingsUI* ui = OpenSettings();
    ASSERT_NE(ui, nullptr);
    PlayerSettings::SetLanguage(RpcData::EN);
    // A name of blanks is refused, which leaves a message in the hint that was written at run time
    // and has to be translated again when the language changes.
    ui->CommitName("   ");
    const std::string english = ui->NameHint->text;
    ASSERT_EQ(english, kw::Localization::Translate("Settings.NameEmpty"));
    ui->LangBtns[RpcData::CN]->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(kw::Localization::CurrentLanguage(), "zh-CN");
    EXPECT_EQ(ui->NameHint->text, kw::Localization::Translate("Settings.NameEmpty"));
    // Without this the test would also pass if both languages gave the same text.
    EXPECT_NE(ui->NameHint->text, english);
}

TEST_F(SettingsTest, ANewGameAsksFirstAndKeepsTheOldSaveAsADatedFile) {
    SettingsUI* ui = OpenSettings();
    ASSERT_NE(ui, nullptr);
    SetRes(Battle::ResType_merits, 777);
    // Saved now so that the 777 merits are on disk before the new game begins.
    GameBase::Instance()->LoginHolder->Save();
    // The question is the common dialog's, over the settings.
    ui->NewGameBtn->onClick.Invoke();
    Frames(2);
    CommonConfirmUI* ask = UIManager::GetUI<CommonConfirmUI>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->contentTxt->text, kw::Localization::Translate("Settings.NewGameAsk"));
    // Cancelling closes only the question: the settings stay open and the merits are unchanged.
    ask->cancelBtn->onClick.Invoke();
    Frames(2);
    EXPECT_FALSE(UIManager::CheckUI<CommonConfirmUI>());
    EXPECT_TRUE(UIManager::CheckUI<SettingsUI>());
    EXPECT_EQ(GameBase::Instance()->GetRes(Battle::ResType_merits), 777);

    ui->NewGameBtn->onClick.Invoke();
    Frames(2);
    // The first dialog was closed, so the pointer is fetched again.
    ask = UIManager::GetUI<CommonConfirmUI>();
    ASSERT_NE(ask, nullptr);
    ask->okBtn->onClick.Invoke();
    Frames(120);
    EXPECT_FALSE(UIManager::CheckUI<CommonConfirmUI>());
    EXPECT_FALSE(UIManager::CheckUI<SettingsUI>());
    EXPECT_EQ(GameBase::Instance()->GetRes(Battle::ResType_merits), 0);
    // OpenSettings cleared this flag, so finding it set shows that the account is a new one.
    EXPECT_TRUE(GameBase::Instance()->Account->first());
    EXPECT_TRUE(UIManager::CheckUI<MainUI>());
    // The date and time in the name are written out, so this line depends on the clock that the
    // game reads under the fixture.
    const std::string kept = GameDataManager::SaveFilePath("save-20260501-120000");
    ASSERT_TRUE(std::filesystem::exists(kept));
    auto old = AccountDataExtend::Load("save-20260501-120000");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->resources().at(Battle::ResType_merits), 777);
}

TEST_F(SettingsTest, TheWindowFitsItsBoxInEnglishAndChinese) {
    if (!StartBackend()) GTEST_SKIP() << "no offscreen video";
    UseShippedTables();
    SettingsUI* ui = OpenSettings();
    ASSERT_NE(ui, nullptr);
    for (auto [lang, shot] : {std::pair{RpcData::EN, "settings"}, std::pair{RpcData::CN, "settings-zh"}}) {
        PlayerSettings::SetLanguage(lang);
        // Lets the texts take on the new language before the picture is drawn. Drew and TextFaults
        // then speak of the frame that Shot drew.
        Frames(2);
        ASSERT_TRUE(Shot(shot));
        EXPECT_TRUE(Drew(kw::Localization::Translate("Settings.MuteUnfocused")));
        // Compared with an empty list, rather than tested for emptiness, so that a failure prints
        // the texts at fault.
        EXPECT_EQ(TextFaults(ui->transform()->Find("Frame/Panel")), std::vector<std::string>{});
    }
}

TEST_F(SettingsTest, TheStatisticsOpenFromTheSettingsInEnglishAndChinese) {
    if (!StartBackend()) GTEST_SKIP() << "no offscreen video";
    UseShippedTables();
    SettingsUI* ui = OpenSettings();
    ASSERT_NE(ui, nullptr);
    // A few days of play, named from the loaded tables.
    const auto& species = ConfigManager::GetConfigList<SpeciesCfg>();
    const auto& maps = ConfigManager::GetConfigList<MapCfg>();
    const auto& chests = ConfigManager::GetConfigList<ChestCfg>();
    const auto& titles = ConfigManager::GetConfigList<LevelCfg>();
    // The rows are used by position below, two species, two maps and one chest, so the tables must
    // hold at least that many.
    ASSERT_GE(species.size(), 2u);
    ASSERT_GE(maps.size(), 2u);
    ASSERT_FALSE(chests.empty());
    ASSERT_FALSE(titles.empty());
    // The best title is the highest the merit earned reaches.
    constexpr int64_t earned = 260;
    // Takes the highest threshold not above 260: with titles at 0, 100 and 400 it would be the one
    // at 100.
    const LevelCfg* best = nullptr;
    for (const LevelCfg* title : titles)
        if (title->Merits <= earned && (!best || title->Merits > best->Merits)) best = title;
    ASSERT_NE(best, nullptr);
    RpcData::Account& a = *GameBase::Instance()->Account;
    // The figures agree with each other: 30 and 12 by species and 35 and 7 by map both add up to
    // 42.
    a.set_released(42);
    (*a.mutable_releasedbyspecies())[species[0]->ID] = 30;
    (*a.mutable_releasedbyspecies())[species[1]->ID] = 12;
    (*a.mutable_releasedbymap())[maps[0]->ID] = 35;
    (*a.mutable_releasedbymap())[maps[1]->ID] = 7;
    (*a.mutable_chestsbought())[chests[0]->ID] = 9;
    a.set_meritearned(earned);
    a.set_meritlost(17);
    a.set_advertswatched(3);
    a.set_secondsplayed(2 * 3600 + 14 * 60);
    a.set_besttitle(best->ID);
    a.set_firstplaydate(NowMs() - int64_t{3} * 24 * 3600 * 1000);
    // The window is opened once, after the account is filled, and stays open through both
    // languages. Its summary must therefore rewrite itself when the language changes.
    ui->StatsBtn->onClick.Invoke();
    Frames(30);
    StatsUI* stats = UIManager::GetUI<StatsUI>();
    ASSERT_NE(stats, nullptr);
    for (auto [lang, shot] : {std::pair{RpcData::EN, "statistics"}, std::pair{RpcData::CN, "statistics-zh"}}) {
        PlayerSettings::SetLanguage(lang);
        Frames(2);
        ASSERT_TRUE(Shot(shot));
        EXPECT_NE(stats->Summary->text.find("42"), std::string::npos) << "follows the language: " << stats->Summary->text;
        EXPECT_TRUE(Drew(kw::Localization::Translate("Stats.Title")));
        EXPECT_NE(stats->Summary->text.find(kw::Localization::Translate(best->Name)), std::string::npos)
            << stats->Summary->text;
        EXPECT_EQ(stats->Summary->text.find('?'), std::string::npos) << "every line known: " << stats->Summary->text;
        EXPECT_EQ(TextFaults(stats->transform()->Find("Frame/Panel")), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace kindwater::test
