/*
 * Fills the report of an absence and keeps its text current. Report stores the absence in
 * m_report, or merges it when the window is already open, then calls Show, which builds all three
 * lines from that one stored report. Awake subscribes Show to language changes as well, so the
 * lines can be rebuilt without new data, and OnClose ends that subscription.
 */
#include "src/gameplay/WelcomeBackUI.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "src/audio/AudioManager.h"
#include "src/ui/framework/UIManager.h"
#include "src/util/MathG.h"

namespace kindwater {
namespace {

// Only the first {0} is replaced; a translation without the placeholder comes back unchanged.
std::string Fill(std::string text, const std::string& value) {
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

std::string Duration(int64_t seconds) {
    // A week away still reads in hours; the countdown text takes 32 bits.
    const int64_t capped = seconds > INT32_MAX ? INT32_MAX : seconds;
    std::string text = MathG::ToTimeString(static_cast<int32_t>(capped));
    // Where the formatter returns an empty text, the one for a single second stands in.
    return text.empty() ? MathG::ToTimeString(1) : text;
}

}  // namespace

WelcomeBackUI* WelcomeBackUI::Report(const AbsenceReport& absence) {
    // Asked before OpenUI, because afterwards a new window could not be told from one already
    // showing.
    const bool open = UIManager::CheckUI<WelcomeBackUI>();
    WelcomeBackUI* ui = UIManager::OpenUI<WelcomeBackUI>();
    if (!ui) return nullptr;
    if (open) ui->m_report.Merge(absence);
    else ui->m_report = absence;
    kw::Log::Info("Welcome back after ", ui->m_report.seconds, " s, power +", ui->m_report.gained);
    ui->Show();
    return ui;
}

void WelcomeBackUI::Awake() {
    UIBase::Awake();
    // The listeners hold a weak reference, so a call that comes after the window is destroyed does
    // nothing.
    kw::Ref<WelcomeBackUI> self(this);
    if (kw::Button* ok = OkBtn.Get()) ok->onClick.AddListener([self] {
        if (WelcomeBackUI* ui = self.Get()) ui->Close();
    });
    m_languageListener = kw::Localization::AddChangeListener([self] {
        if (WelcomeBackUI* ui = self.Get()) ui->Show();
    });
}

void WelcomeBackUI::OnClose() {
    kw::Localization::RemoveChangeListener(m_languageListener);
    m_languageListener = 0;
    if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/click", 0.15f);
    UIBase::OnClose();
}

void WelcomeBackUI::Show() {
    using kw::Localization;
    if (kw::Text* t = Away.Get()) t->SetText(Fill(Localization::Translate("WelcomeBack.Away"), Duration(m_report.seconds)));
    if (kw::Text* t = Gained.Get())
        t->SetText(Fill(Localization::Translate("WelcomeBack.Gained"), MathG::NumToStringBig(m_report.gained)));
    if (kw::Text* t = Full.Get()) {
        // A filledAfter of 0 means the store was full from the start, so no duration is given.
        if (!m_report.Filled()) t->SetText(Localization::Translate("WelcomeBack.NotFull"));
        else if (m_report.filledAfter == 0) t->SetText(Localization::Translate("WelcomeBack.AlreadyFull"));
        else t->SetText(Fill(Localization::Translate("WelcomeBack.Full"), Duration(m_report.filledAfter)));
    }
}

}  // namespace kindwater
