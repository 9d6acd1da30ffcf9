#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// A question with OK and Cancel. Each button runs its callback; the dialog closes unless the
// callback answers false, so a caller can keep it open (for instance while it retries).
class CommonConfirmUI : public UIBase {
public:
    using Callback = std::function<bool()>;

    kw::Ref<kw::Text> contentTxt;
    kw::Ref<kw::Button> okBtn;
    kw::Ref<kw::Button> cancelBtn;
    Callback m_okCallback;
    Callback m_cancelCallback;

    void Awake() override;
    void OnOpen() override;
    // Escape answers as Cancel does.
    kw::Button* BackgroundButton() override { return cancelBtn.Get(); }

    // Returns the dialog so the call chains after OpenUI.
    CommonConfirmUI* SetupDialog(const std::string& content, Callback ok = {}, Callback cancel = {});
    // The same; the icon and value are kept for callers that pass them and are not shown.
    CommonConfirmUI* SetupDialog(const std::string& content, const std::string& icon, int64_t value, Callback ok,
                                 Callback cancel);

    void OnOkBtn();
    void OnCancelBtn();
};

}  // namespace kindwater
