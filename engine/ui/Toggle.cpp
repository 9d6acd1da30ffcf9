/*
 * Keeps an on/off value, shows it through a graphic and coordinates it with an optional group.
 * groupRef is the group wanted, m_joined the one actually registered with, which is held only
 * between enabling and disabling. Clicks and setters meet in Set.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace kw {

ToggleGroup* Toggle::group() const { return m_joined.Get(); }

void Toggle::SetGroup(ToggleGroup* g) {
    groupRef = g;
    if (ToggleGroup* old = m_joined.Get(); old && old != g) old->UnregisterToggle(this);
    m_joined.Reset();
    // An inactive toggle only remembers the group; OnEnable joins it later.
    if (g && isActiveAndEnabled()) {
        m_joined = g;
        g->RegisterToggle(this);
        if (m_isOn) g->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    // Even without a change the graphic is brought back in line with the value.
    if (m_isOn == value) {
        ShowGraphic();
        return;
    }
    ToggleGroup* g = m_joined.Get();
    // The last toggle on in a strict group stays on.
    if (!value && g && !g->allowSwitchOff && isActiveAndEnabled() && g->AnyTogglesOn()) {
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles()) otherOn = otherOn || t != this;
        if (!otherOn) return;
    }
    m_isOn = value;
    ShowGraphic();
    // The value is already stored here, and the other toggles go off and report before this one
    // reports on.
    if (m_isOn && g) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(m_isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(m_isOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    // For the only toggle on in a strict group, Set refuses this and nothing is reported.
    SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = groupRef.Get()) {
        m_joined = g;
        g->RegisterToggle(this);
        // Joining on enable turns the others off without callbacks, unlike SetGroup.
        if (m_isOn) g->NotifyToggleOn(this, false);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    // Must come before the reset, which forgets the group. groupRef stays, so enabling again
    // rejoins.
    if (ToggleGroup* g = m_joined.Get()) g->UnregisterToggle(this);
    m_joined.Reset();
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = m_joined.Get()) g->UnregisterToggle(this);
    m_joined.Reset();
}

}  // namespace kw
