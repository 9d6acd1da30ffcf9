/*
 * Tweens the toggle's scale on press and release; interactability is checked for the press alone,
 * so a toggle disabled while held still returns to full size.
 */
#include "src/ui/widgets/UIToggleEffect.h"

#include "engine/tween/TransformTweens.h"

namespace kindwater {

void UIToggleEffect::Awake() { toggle = GetComponent<kw::Toggle>(); }

void UIToggleEffect::OnPointerDown(kw::PointerEventData&) {
    if (!toggle || !toggle->IsInteractable()) return;
    kw::DOKill(transform());
    kw::DOScale(transform(), PressedScale, Duration);
}

void UIToggleEffect::OnPointerUp(kw::PointerEventData&) {
    kw::DOKill(transform());
    kw::DOScale(transform(), 1.f, Duration);
}

}  // namespace kindwater
