#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "src/ui/framework/TermTexts.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// The start screen: one button that enters the game. It stays open under the main window.
class StartUI : public UIBase {
public:
    kw::Ref<kw::Button> Start;

    void Awake() override;
    void OnOpen() override;
    void LateUpdate() override;

    // Starts the idle economy.
    void EnterGame();
    void OnStartPressed();

private:
    int m_listener = 0;
    TermTexts m_terms;
};

// Shows every text of a window whose string is a localization term in the player's language.
void TranslateTerms(kw::GameObject* root);

}  // namespace kindwater
