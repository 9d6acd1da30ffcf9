#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// A line of text with one button that closes it.
class CommonTipUI : public UIBase {
public:
    kw::Ref<kw::TextLabel> Title;
    kw::Ref<kw::Button> confirm;

    void Awake() override;
    // Escape closes it as the button does.
    kw::Button* BackgroundButton() override { return confirm.Get(); }
    void SetUp(const std::string& text);
    void OnConfirm();
};

}  // namespace kindwater
