#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/gameplay/AbsenceReport.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// The report after a time away: how long, the power it brought and, when the store filled up,
// after how long. Modal, so the main window takes no input until the player closes it.
class WelcomeBackUI : public UIBase {
public:
    kw::Ref<kw::Text> Away;
    kw::Ref<kw::Text> Gained;
    kw::Ref<kw::Text> Full;
    kw::Ref<kw::Button> OkBtn;

    // Opens the report, or adds the absence to the one already shown.
    static WelcomeBackUI* Report(const AbsenceReport& absence);

    void Awake() override;
    void OnClose() override;
    kw::Button* BackgroundButton() override { return OkBtn.Get(); }

    const AbsenceReport& Shown() const { return m_report; }

private:
    void Show();
    AbsenceReport m_report;
    int m_languageListener = 0;
};

}  // namespace kindwater
