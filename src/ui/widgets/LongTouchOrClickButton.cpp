/*
 * Extends the hold timer with a flag that tells OnPointerClick whether the press already counted
 * as long.
 */
#include "src/ui/widgets/LongTouchOrClickButton.h"

#include "engine/core/Time.h"

namespace kindwater {

void LongTouchOrClickButton::OnPointerDown(kw::PointerEventData&) {
    m_curTouchTime = 0;
    m_isPointerDown = true;
    // Cleared on press rather than release, so a click handled after the release can still read
    // it.
    m_longPressTriggered = false;
}

void LongTouchOrClickButton::Update() {
    if (!m_isPointerDown) return;
    m_curTouchTime += kw::Time::deltaTime();
    if (m_curTouchTime < longTouchTime) return;
    // Set even with no long-press action, so a long hold never counts as a click.
    m_longPressTriggered = true;
    if (!m_longTouchAction.Empty()) {
        m_isPointerDown = false;
        m_longTouchAction.Invoke();
    }
}

void LongTouchOrClickButton::OnPointerClick(kw::PointerEventData&) {
    if (!m_longPressTriggered) m_clickAction.Invoke();
}

}  // namespace kindwater
