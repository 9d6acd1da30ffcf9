#include "src/ui/widgets/UIToggleView.h"

namespace kindwater {

void UIToggleView::Awake() {
    m_toggle = GetComponent<kw::Toggle>();
    if (!m_toggle) return;
    kw::Ref<UIToggleView> self(this);
    m_listener = m_toggle->onValueChanged.AddListener([self](bool isOn) {
        if (UIToggleView* view = self.Get()) view->Show(isOn);
    });
    // The template's own state counts too, not only later changes.
    Show(m_toggle->isOn());
}

void UIToggleView::OnDestroy() {
    if (m_toggle && m_listener) m_toggle->onValueChanged.RemoveListener(m_listener);
}

void UIToggleView::Show(bool isOn) {
    if (NoCheck) NoCheck->SetActive(!isOn);
}

}  // namespace kindwater
