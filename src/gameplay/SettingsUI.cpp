/*
 * Connects the controls of the settings window to PlayerSettings and AudioManager, and shows their
 * state again whenever the window opens. Changes flow from a control's callback into the setter;
 * ShowSettings and ShowLanguage flow the other way and use the silent setters for sliders and
 * text, so that showing a value does not store it again. The name hint is held as a term in
 * m_hintTerm, which CommitName sets and ShowLanguage translates afresh.
 */
#include "src/gameplay/SettingsUI.h"

#include "dunmoor/friend.pb.h"
#include "engine/data/Registry.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Image.h"
#include "src/audio/AudioManager.h"
#include "src/core/GameBase.h"
#include "src/gameplay/PlayerSettings.h"
#include "src/gameplay/CreatureBookUI.h"
#include "src/gameplay/StatsUI.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/ui/framework/CommonConfirmUI.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {
namespace {

// Lets a layout leave a switch out.
void SetSwitch(SliderButton* sw, bool on) {
    if (sw) sw->IsOn(on);
}

}  // namespace

void SettingsUI::Register(kw::Registry& r) {
    r.Component<SettingsUI>("SettingsUI", kw::Base<UIBase>{})
        .Field("MusicSlider", &SettingsUI::MusicSlider)
        .Field("MusicSwitch", &SettingsUI::MusicSwitch)
        .Field("SoundSlider", &SettingsUI::SoundSlider)
        .Field("SoundSwitch", &SettingsUI::SoundSwitch)
        .Field("LangBtns", &SettingsUI::LangBtns)
        .Field("NumberSwitch", &SettingsUI::NumberSwitch)
        .Field("FullScreenSwitch", &SettingsUI::FullScreenSwitch)
        .Field("FocusSwitch", &SettingsUI::FocusSwitch)
        .Field("NameInput", &SettingsUI::NameInput)
        .Field("RandomNameBtn", &SettingsUI::RandomNameBtn)
        .Field("NameHint", &SettingsUI::NameHint)
        .Field("NewGameBtn", &SettingsUI::NewGameBtn)
        .Field("CreditsBtn", &SettingsUI::CreditsBtn)
        .Field("StatsBtn", &SettingsUI::StatsBtn)
        .Field("BookBtn", &SettingsUI::BookBtn)
        .Field("CloseBtn", &SettingsUI::CloseBtn)
        .Field("Credits", &SettingsUI::Credits)
        .Field("CreditsCloseBtn", &SettingsUI::CreditsCloseBtn);
}

void SettingsUI::Awake() {
    UIBase::Awake();
    kw::Ref<SettingsUI> self(this);
    // Wraps a handler so that it runs only while the window still exists: the callbacks hold a Ref
    // and look it up on each call instead of keeping a bare this, which could dangle after the
    // window is destroyed.
    const auto on = [self](auto&& f) {
        return [self, f](auto&&... args) {
            if (SettingsUI* ui = self.Get()) f(*ui, args...);
        };
    };
    if (MusicSlider) MusicSlider->onValueChanged.AddListener(on([](SettingsUI&, float v) { PlayerSettings::SetMusicVolume(v); }));
    if (SoundSlider) SoundSlider->onValueChanged.AddListener(on([](SettingsUI&, float v) { PlayerSettings::SetSoundVolume(v); }));
    // A switch that is on means the sound plays.
    // Turned back on, the music that was asked for starts again; the mute took its clip away.
    if (MusicSwitch) MusicSwitch->onValueChanged = [](bool v) {
        AudioManager::Instance()->IsMusicMute(!v);
        if (v) AudioManager::Instance()->ReplayMusic();
    };
    if (SoundSwitch) SoundSwitch->onValueChanged = [](bool v) { AudioManager::Instance()->IsAudioMute(!v); };
    if (NumberSwitch) NumberSwitch->onValueChanged = [](bool v) { PlayerSettings::SetShortNumbers(v); };
    if (FullScreenSwitch) FullScreenSwitch->onValueChanged = [](bool v) { PlayerSettings::SetFullScreen(v); };
    if (FocusSwitch) FocusSwitch->onValueChanged = [](bool v) { PlayerSettings::SetMuteUnfocused(v); };
    // A button's place in the list is the language number it sets, so reordering LangBtns changes
    // what each button chooses. An empty slot is skipped but keeps its number.
    for (size_t i = 0; i < LangBtns.size(); ++i)
        if (kw::Button* b = LangBtns[i].Get())
            b->onClick.AddListener(on([i](SettingsUI& ui) {
                ui.Click();
                PlayerSettings::SetLanguage(static_cast<int32_t>(i));
                ui.ShowLanguage();
            }));
    // Judged when editing ends, so a half-typed name is not refused on the way.
    if (NameInput) NameInput->onEndEdit.AddListener(on([](SettingsUI& ui, const std::string& text) { ui.CommitName(text); }));
    if (RandomNameBtn) RandomNameBtn->onClick.AddListener(on([](SettingsUI& ui) {
        ui.Click();
        const std::string name = PlayerSettings::RandomName();
        if (name.empty()) return;  // no names to suggest: keep the one there is
        // Set silently, because CommitName is called right after and should run once.
        if (ui.NameInput) ui.NameInput->SetTextWithoutNotify(name);
        ui.CommitName(name);
    }));
    const auto show = [](kw::GameObject* node, bool active) {
        if (node) node->SetActive(active);
    };
    if (CreditsBtn) CreditsBtn->onClick.AddListener(on([show](SettingsUI& ui) { ui.Click(); show(ui.Credits.Get(), true); }));
    if (StatsBtn) StatsBtn->onClick.AddListener(on([](SettingsUI& ui) {
        ui.Click();
        UIManager::OpenUI<StatsUI>();
    }));
    if (CreditsCloseBtn) CreditsCloseBtn->onClick.AddListener(on([show](SettingsUI& ui) { ui.Click(); show(ui.Credits.Get(), false); }));
    if (BookBtn) BookBtn->onClick.AddListener(on([](SettingsUI& ui) {
        ui.Click();
        UIManager::OpenUI<CreatureBookUI>();
    }));
    if (NewGameBtn) NewGameBtn->onClick.AddListener(on([](SettingsUI& ui) { ui.AskNewGame(); }));
    if (CloseBtn) CloseBtn->onClick.AddListener(on([](SettingsUI& ui) { ui.Close(); }));
    // The window itself may cause the change, or something else may; either way the marks and the
    // hint follow.
    m_languageListener = kw::Localization::AddChangeListener(on([](SettingsUI& ui) { ui.ShowLanguage(); }));
}

void SettingsUI::OnOpen() {
    UIBase::OnOpen();
    // Credits left open at the last close must not cover the settings now.
    if (Credits) Credits->SetActive(false);
    ShowSettings();
}

void SettingsUI::OnClose() {
    // Given back on closing so that later language changes no longer reach this window; the id
    // returns to 0, its value for no listener.
    kw::Localization::RemoveChangeListener(m_languageListener);
    m_languageListener = 0;
    if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/click", 0.15f);
    UIBase::OnClose();
}

// Nothing is changed before the player confirms. The answer callback captures nothing from this
// window, since a successful start closes it along with the others.
void SettingsUI::AskNewGame() {
    CommonConfirmUI* dialog = UIManager::OpenUI<CommonConfirmUI>();
    if (!dialog) return;
    dialog->SetupDialog(kw::Localization::Translate("Settings.NewGameAsk"), [] {
        // A new game closes every window, the dialog too; one that did not start says so.
        if (PlayerSettings::StartNewGame()) return false;
        MsgManager::Instance()->SendMessage(MsgDefine::INFO_SEND_POPINFO,
                                            kw::Localization::Translate("Settings.NewGameFailed"), eInfoType::normal);
        return true;
    });
}

void SettingsUI::Click() {
    if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/click", 0.15f);
}

void SettingsUI::ShowSettings() {
    AudioManager* audio = AudioManager::Instance();
    // Without an audio manager the sound controls keep what they show, and the rest is still
    // filled in.
    if (audio) {
        if (MusicSlider) MusicSlider->SetValueWithoutNotify(audio->MusicVolume());
        if (SoundSlider) SoundSlider->SetValueWithoutNotify(audio->AudioVolume());
        // Inverted because the switch shows sound on while the manager stores mute.
        SetSwitch(MusicSwitch.Get(), !audio->IsMusicMute());
        SetSwitch(SoundSwitch.Get(), !audio->IsAudioMute());
    }
    SetSwitch(NumberSwitch.Get(), PlayerSettings::ShortNumbers());
    SetSwitch(FullScreenSwitch.Get(), PlayerSettings::FullScreen());
    SetSwitch(FocusSwitch.Get(), PlayerSettings::MuteUnfocused());
    if (NameInput) NameInput->SetTextWithoutNotify(PlayerSettings::Name());
    // Cleared before ShowLanguage, which writes the hint, so an old refusal does not greet the
    // player on reopening.
    m_hintTerm.clear();
    ShowLanguage();
}

// Runs on opening, after a language button and on a language change. It sets every button, not
// just the chosen one, so the previous choice loses its mark and tint.
void SettingsUI::ShowLanguage() {
    if (NameHint) NameHint->SetText(m_hintTerm.empty() ? "" : kw::Localization::Translate(m_hintTerm));
    const int32_t current = PlayerSettings::Language();
    for (size_t i = 0; i < LangBtns.size(); ++i) {
        kw::Button* b = LangBtns[i].Get();
        if (!b) continue;
        const bool chosen = static_cast<int32_t>(i) == current;
        if (kw::Transform* mark = b->transform()->Find("Selected")) mark->gameObject()->SetActive(chosen);
        // The chosen language's button wears jade.
        if (auto* image = b->gameObject()->GetComponent<kw::Image>()) {
            // White is the untinted state, and starting from it resets a button that was chosen
            // before.
            kw::Color tint = kw::Color::White();
            if (chosen) kw::Color::FromHex("BFE3D0", tint);
            image->color = tint;
        }
    }
}

void SettingsUI::CommitName(const std::string& name) {
    const std::string why = PlayerSettings::SetName(name);
    // SetName answers with an empty string on success, which is turned into a confirmation term;
    // otherwise the refusal term itself is kept. Either way there is a hint to translate.
    m_hintTerm = why.empty() ? "Settings.NameKept" : why;
    if (NameHint) NameHint->SetText(kw::Localization::Translate(m_hintTerm));
    // The field shows the name as kept: trimmed, or the old one after a refusal.
    if (NameInput) NameInput->SetTextWithoutNotify(PlayerSettings::Name());
}

}  // namespace kindwater
