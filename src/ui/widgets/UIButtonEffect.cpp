/*
 * Tweens the object's scale down on pointer down and back to 1 on release, each time ending the
 * previous tween first so that a quick tap does not leave two of them fighting over the scale.
 */
#include "src/ui/widgets/UIButtonEffect.h"

#include "engine/tween/TransformTweens.h"

namespace kindwater {

void UIButtonEffect::Awake() { m_targetBtn = GetComponent<kw::Button>(); }

void UIButtonEffect::OnPointerDown(kw::PointerEventData&) {
    if (!m_targetBtn || !m_targetBtn->IsInteractable()) return;
    kw::DOKill(transform());
    kw::DOScale(transform(), PressedScale, Duration);
}

void UIButtonEffect::OnPointerUp(kw::PointerEventData&) { Release(); }

void UIButtonEffect::Release() {
    kw::DOKill(transform());
    kw::DOScale(transform(), 1.f, Duration);
}

}  // namespace kindwater
