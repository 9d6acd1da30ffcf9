/*
 * Keeps the list of toggles that register themselves and turns the rest off when one reports on.
 * It writes their state directly rather than through Toggle::Set, which would call back into the
 * group and could refuse the change.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace kw {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle) return;
    // Registering twice is harmless: the second call finds the entry and leaves.
    for (auto& t : m_toggles)
        if (t == toggle) return;
    m_toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Also sweeps out references that have gone null.
    m_toggles.erase(std::remove_if(m_toggles.begin(), m_toggles.end(),
                                   [toggle](const Ref<Toggle>& t) { return !t || t == toggle; }),
                    m_toggles.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Iterates over a copy because a listener may add or remove toggles, which would invalidate a
    // loop over m_toggles.
    const std::vector<Ref<Toggle>> toggles = m_toggles;
    for (auto& ref : toggles) {
        Toggle* t = ref.Get();
        if (!t || t == toggle || !t->isOn()) continue;
        t->m_isOn = false;
        t->ShowGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& ref : m_toggles)
        if (Toggle* t = ref.Get(); t && t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (auto& ref : m_toggles)
        if (Toggle* t = ref.Get(); t && t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const std::vector<Ref<Toggle>> toggles = m_toggles;
    for (auto& ref : toggles) {
        Toggle* t = ref.Get();
        if (!t || !t->isOn()) continue;
        // Toggle::Set would keep the last one on in a strict group; this gets past that rule.
        t->m_isOn = false;
        t->ShowGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (auto& ref : m_toggles)
        if (Toggle* t = ref.Get()) {
            // Picks the earliest registered live toggle. Listeners may change the list during this
            // call, so the loop must end right after it.
            t->SetIsOn(true);
            return;
        }
}

}  // namespace kw
