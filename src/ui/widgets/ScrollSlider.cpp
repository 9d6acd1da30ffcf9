/*
 * Mirrors a scrollbar and a slider: each one's change handler writes one minus its value into the
 * other, so 0.25 on one puts 0.75 on the other. While the scrollbar is missing or inactive in the
 * hierarchy, either handler sets the slider to 0 instead. Both handlers share m_syncing, so
 * neither reacts to a write made by the other.
 */
#include "src/ui/widgets/ScrollSlider.h"

#include "engine/core/GameObject.h"

namespace kindwater {

void ScrollSlider::Start() {
    // The listeners capture a Ref, not a bare this, and check it on each call, so a change after
    // this component is gone does nothing.
    kw::Ref<ScrollSlider> self(this);
    if (scrollbar)
        scrollbar->onValueChanged.AddListener([self](float v) {
            if (ScrollSlider* s = self.Get()) s->OnScroll(v);
        });
    if (slider)
        slider->onValueChanged.AddListener([self](float v) {
            if (ScrollSlider* s = self.Get()) s->OnSlide(v);
        });
}

void ScrollSlider::OnScroll(float v) {
    if (m_syncing || !slider) return;
    m_syncing = true;
    const bool shown = scrollbar && scrollbar->gameObject()->activeInHierarchy();
    slider->SetValue(shown ? 1 - v : 0);
    m_syncing = false;
}

void ScrollSlider::OnSlide(float v) {
    if (m_syncing || !slider) return;
    m_syncing = true;
    // With no visible scrollbar the slider is set from inside its own handler; m_syncing makes
    // that nested call return.
    if (scrollbar && scrollbar->gameObject()->activeInHierarchy()) scrollbar->SetValue(1 - v);
    else slider->SetValue(0);
    m_syncing = false;
}

void ScrollSlider::OnValidate() {
    using SD = kw::Slider::Direction;
    using BD = kw::Scrollbar::Direction;
    SD s = SD::TopToBottom;
    BD b = BD::TopToBottom;
    switch (ChooseType) {
        case Type::TopToDown: s = SD::TopToBottom; b = BD::TopToBottom; break;
        case Type::DownToTop: s = SD::BottomToTop; b = BD::BottomToTop; break;
        case Type::LeftToRight: s = SD::LeftToRight; b = BD::LeftToRight; break;
        case Type::RightToLeft: s = SD::RightToLeft; b = BD::RightToLeft; break;
    }
    if (slider) slider->SetDirection(s);
    if (scrollbar) scrollbar->SetDirection(b);
}

}  // namespace kindwater
