/*
 * Ties a slider to an integer pick: Set writes the range, the labels and the starting pick, and
 * the listener added in Awake passes later slider moves to OnValueChange.
 */
#include "src/ui/widgets/DragSlider.h"

#include <algorithm>
#include <string>

namespace kindwater {

void DragSlider::Awake() {
    if (!Slider) return;
    kw::Ref<DragSlider> self(this);
    m_listener = Slider->onValueChanged.AddListener([self](float v) {
        // The cast drops the fraction, so 3.9 picks 3.
        if (DragSlider* s = self.Get()) s->OnValueChange(static_cast<int32_t>(v));
    });
}

void DragSlider::OnDestroy() {
    if (Slider && m_listener) Slider->onValueChanged.RemoveListener(m_listener);
}

void DragSlider::Set(int32_t min, int32_t max) {
    Count = MinCount = min;
    MaxCount = max;
    if (Min) Min->SetText(std::to_string(min));
    if (Max) Max->SetText(std::to_string(max));
    if (Current) Current->SetText(std::to_string(Count));
    // Count and the labels are already set, so they hold even without a slider.
    if (!Slider) return;
    // Widen before narrowing so the old range never clamps the new bounds against each other.
    Slider->SetMinValue(std::min(static_cast<float>(min), Slider->minValue()));
    Slider->SetMaxValue(static_cast<float>(max));
    Slider->SetMinValue(static_cast<float>(min));
    Slider->SetValue(static_cast<float>(min));
}

void DragSlider::OnValueChange(int32_t value) {
    // std::clamp needs low <= high; with bounds 5 and 3 the inner max makes both 5.
    Count = std::clamp(value, MinCount, std::max(MinCount, MaxCount));
    if (Current) Current->SetText(std::to_string(value));
}

}  // namespace kindwater
