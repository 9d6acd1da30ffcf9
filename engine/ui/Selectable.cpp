/*
 * Works out one of four visual states from the interactable flags and two pointer flags, then
 * multiplies the target graphic's colour by that state's tint. Pointer events change the flags and
 * apply the result at once, while LateUpdate applies it again to catch changes made elsewhere.
 * ApplyState remembers both the untinted colour and the colour it last wrote, so repeated tints
 * start from the same base and don't compound.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace kw {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    return !gameObject() || CanvasGroup::IsInteractable(gameObject());
}

// The order of the tests sets the priority: Disabled wins over any pointer flag. A press dragged
// off the control shows Normal, and shows Pressed again if the pointer returns before release.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pointerDown && m_pointerInside) return SelectionState::Pressed;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
    // A release or exit that doesn't arrive while disabled would otherwise leave the control
    // looking held or hovered when it is enabled again.
    m_pointerDown = false;
    m_pointerInside = false;
    ApplyState(true);
}

void Selectable::LateUpdate() { ApplyState(); }

void Selectable::ApplyState(bool force) {
    Graphic* g = targetGraphic.Get();
    // Nothing shows the state: skip the walk up the canvas groups.
    if (!g || transition != Transition::ColorTint) return;
    const SelectionState state = isActiveAndEnabled() ? currentSelectionState() : SelectionState::Normal;
    // A colour other than the one last written here was set by someone else, so it becomes the new
    // base. With base red 0.5 and pressed tint 0.78 the graphic gets 0.39; going back to normal
    // starts from 0.5, not 0.39.
    const bool foreign = !m_stateApplied || !(g->color == m_tinted);
    if (!force && !foreign && m_stateApplied && state == m_appliedState) return;
    if (foreign) m_baseColor = g->color;
    Color tint = colors.normalColor;
    switch (state) {
    case SelectionState::Normal: tint = colors.normalColor; break;
    case SelectionState::Highlighted: tint = colors.highlightedColor; break;
    case SelectionState::Pressed: tint = colors.pressedColor; break;
    case SelectionState::Disabled: tint = colors.disabledColor; break;
    }
    const float m = colors.colorMultiplier;
    // Alpha goes through this too. Base 0.8, tint 1 and multiplier 2 give 1.6, which is cut to 1.
    auto ch = [m](float base, float t) { return std::clamp(base * t * m, 0.f, 1.f); };
    m_tinted = {ch(m_baseColor.r, tint.r), ch(m_baseColor.g, tint.g), ch(m_baseColor.b, tint.b),
                ch(m_baseColor.a, tint.a)};
    g->color = m_tinted;
    m_appliedState = state;
    m_stateApplied = true;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    m_pointerDown = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    m_pointerDown = false;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    ApplyState();
}

}  // namespace kw
