/*
 * Keeps count, the slider and the label in step while the player picks a number, then passes it to
 * the caller's action. SetUp must run first to set the limit and the action; slider moves and
 * button steps then both write count, which Sure reads.
 */
#include "src/ui/framework/CountSelectUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "src/audio/AudioManager.h"

namespace kindwater {
namespace {

void Click() {
    if (auto* audio = AudioManager::Instance()) audio->PlayOnceSingle("UI/click", 0.15f);
}

}  // namespace

void CountSelectUI::Awake() {
    UIBase::Awake();
    kw::Ref<CountSelectUI> self(this);
    if (slider) slider->onValueChanged.AddListener([self](float v) { if (CountSelectUI* ui = self.Get()) ui->OnSliderChanged(v); });
    if (ReduceBtn) ReduceBtn->onClick.AddListener([self] { if (CountSelectUI* ui = self.Get()) ui->OnReduceBtn(); });
    if (AddBtn) AddBtn->onClick.AddListener([self] { if (CountSelectUI* ui = self.Get()) ui->OnAddBtn(); });
    if (SureBtn) SureBtn->onClick.AddListener([self] { if (CountSelectUI* ui = self.Get()) ui->OnSureBtn(); });
    if (CloseBtn) CloseBtn->onClick.AddListener([self] { if (CountSelectUI* ui = self.Get()) ui->OnCloseBtn(); });
}

void CountSelectUI::SetUp(const std::string& /*id*/, int32_t maxCount, std::function<void(int32_t)> act) {
    if (maxCount < 1) {
        // Nothing to pick from: the buttons' range 1..max would be empty.
        kw::Log::Warning("CountSelectUI: max ", maxCount, " is below 1; offering 1");
        maxCount = 1;
    }
    max = maxCount;
    action = std::move(act);
    if (slider) {
        // The new limit goes in before the value is read back, so count starts from where the
        // slider then stands.
        slider->SetMaxValue(static_cast<float>(max));
        OnSliderChanged(slider->value());
    } else {
        // Without a slider the last count is kept but fitted to the new limit: 7 with a max of 3
        // becomes 3.
        count = std::clamp(count, 1, max);
        ShowCount();
    }
}

void CountSelectUI::OnSliderChanged(float value) {
    // Fractions are dropped, so 2.9 counts as 2.
    count = static_cast<int32_t>(std::trunc(value));
    ShowCount();
}

void CountSelectUI::Step(int32_t by) {
    // Stepping stops at the ends: at 1, minus leaves 1, and at max, plus leaves max.
    count = std::clamp(count + by, 1, max);
    if (slider) slider->SetValue(static_cast<float>(count));
    ShowCount();
    Click();
}

void CountSelectUI::OnSureBtn() {
    // Forgotten before the call: a caller that opens another picker from it sets a new one.
    auto chosen = std::move(action);
    action = nullptr;
    if (chosen) chosen(count);
    Click();
    Close();
}

void CountSelectUI::OnCloseBtn() {
    Click();
    Close();
}

void CountSelectUI::ShowCount() {
    if (CountText) CountText->SetText(std::to_string(count));
}

}  // namespace kindwater
