#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/UIBase.h"
#include "src/ui/widgets/SliderButton.h"

namespace kw {
class Registry;
}

namespace kindwater {

// The settings: volumes and mutes, language, number style, full screen, quiet when away, the
// player's name, a new game behind the common confirmation, the statistics, the creature book
// and the credits. Every change applies at once (PlayerSettings keeps it).
class SettingsUI : public UIBase {
public:
    static void Register(kw::Registry& registry);

    kw::Ref<kw::Slider> MusicSlider;
    kw::Ref<SliderButton> MusicSwitch;
    kw::Ref<kw::Slider> SoundSlider;
    kw::Ref<SliderButton> SoundSwitch;
    // In LanguageType order: CN, EN, TCN, JP.
    std::vector<kw::Ref<kw::Button>> LangBtns;
    kw::Ref<SliderButton> NumberSwitch;
    kw::Ref<SliderButton> FullScreenSwitch;
    kw::Ref<SliderButton> FocusSwitch;
    kw::Ref<kw::InputField> NameInput;
    kw::Ref<kw::Button> RandomNameBtn;
    kw::Ref<kw::Text> NameHint;
    kw::Ref<kw::Button> NewGameBtn;
    kw::Ref<kw::Button> CreditsBtn;
    kw::Ref<kw::Button> StatsBtn;
    kw::Ref<kw::Button> BookBtn;
    kw::Ref<kw::Button> CloseBtn;
    kw::Ref<kw::GameObject> Credits;
    kw::Ref<kw::Button> CreditsCloseBtn;

    void Awake() override;
    void OnOpen() override;
    void OnClose() override;
    // Escape closes the credits first when they are shown over the settings.
    kw::Button* BackgroundButton() override {
        return Credits && Credits->activeSelf() ? CreditsCloseBtn.Get() : CloseBtn.Get();
    }

    // What the controls show, read again from the settings.
    void ShowSettings();
    // The name typed in, checked and kept; the reason shown when it is refused.
    void CommitName(const std::string& name);
    // Asks in the common dialog; yes keeps the old save as a dated file and starts again.
    void AskNewGame();

private:
    void ShowLanguage();
    void Click();
    std::vector<int> m_listeners;
    int m_languageListener = 0;
    std::string m_hintTerm;  // the name hint shown, kept as a term so a new language re-reads it
};

}  // namespace kindwater
