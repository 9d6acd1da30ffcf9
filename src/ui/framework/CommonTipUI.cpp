/*
 * Shows one text and closes on its button after a click sound. The listener checks its Ref on each
 * click and does nothing once the window is gone.
 */
#include "src/ui/framework/CommonTipUI.h"

#include "src/audio/AudioManager.h"

namespace kindwater {

void CommonTipUI::Awake() {
    UIBase::Awake();
    kw::Ref<CommonTipUI> self(this);
    if (confirm) confirm->onClick.AddListener([self] { if (CommonTipUI* ui = self.Get()) ui->OnConfirm(); });
}

void CommonTipUI::SetUp(const std::string& text) {
    if (Title) Title->SetText(text);
}

void CommonTipUI::OnConfirm() {
    if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/click", 0.15f);
    Close();
}

}  // namespace kindwater
