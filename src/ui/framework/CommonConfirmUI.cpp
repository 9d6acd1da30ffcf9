/*
 * Asks a question and turns each button click into a callback whose answer decides whether the
 * dialog closes. Awake wires the buttons once, and SetupDialog then replaces the text and both
 * callbacks, so a reused dialog keeps nothing from its previous question.
 */
#include "src/ui/framework/CommonConfirmUI.h"

#include "src/audio/AudioManager.h"

namespace kindwater {
namespace {

void Play(const char* id) {
    if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle(id, 0.15f);
}

}  // namespace

void CommonConfirmUI::Awake() {
    UIBase::Awake();
    kw::Ref<CommonConfirmUI> self(this);
    if (okBtn) okBtn->onClick.AddListener([self] { if (CommonConfirmUI* ui = self.Get()) ui->OnOkBtn(); });
    if (cancelBtn) cancelBtn->onClick.AddListener([self] { if (CommonConfirmUI* ui = self.Get()) ui->OnCancelBtn(); });
}

void CommonConfirmUI::OnOpen() {
    UIBase::OnOpen();
    Play("UI/refuse");
}

CommonConfirmUI* CommonConfirmUI::SetupDialog(const std::string& content, Callback ok, Callback cancel) {
    if (contentTxt) contentTxt->SetText(content);
    m_okCallback = std::move(ok);
    m_cancelCallback = std::move(cancel);
    // Cancel is shown again on every setup, so a caller that wants OK alone has to hide it after
    // this call.
    if (cancelBtn) cancelBtn->gameObject()->SetActive(true);
    return this;
}

CommonConfirmUI* CommonConfirmUI::SetupDialog(const std::string& content, const std::string& /*icon*/,
                                              int64_t /*value*/, Callback ok, Callback cancel) {
    return SetupDialog(content, std::move(ok), std::move(cancel));
}

void CommonConfirmUI::OnOkBtn() {
    // A copy: the callback may set the dialog up again or close it.
    const Callback ok = m_okCallback;
    // An empty callback counts as a yes: the test short-circuits and the dialog just closes.
    if (!ok || ok()) Close();
}

void CommonConfirmUI::OnCancelBtn() {
    const Callback cancel = m_cancelCallback;
    if (!cancel || cancel()) Close();
    Play("UI/obj_pick");
}

}  // namespace kindwater
