#include "src/ui/widgets/LongTouchButton.h"

#include "engine/core/Time.h"

namespace kindwater {

void LongTouchButton::OnPointerDown(kw::PointerEventData&) {
    m_isPointerDown = true;
    m_curTouchTime = 0;
}

void LongTouchButton::OnPointerUp(kw::PointerEventData&) {
    m_isPointerDown = false;
    m_curTouchTime = 0;
}

void LongTouchButton::Update() {
    if (!m_isPointerDown) return;
    m_curTouchTime += kw::Time::deltaTime();
    // With nothing to call the hold keeps counting, so an action added mid-press still fires.
    if (m_curTouchTime >= longTouchTime && !m_longTouchAction.Empty()) {
        m_isPointerDown = false;
        m_longTouchAction.Invoke();
    }
}

}  // namespace kindwater
