#pragma once
#include "engine/core/Object.h"
#include "engine/ui/EventListeners.h"
#include "engine/ui/Selectable.h"

namespace kw {

class Graphic;
class ToggleGroup;

// An on/off control: a click flips it (within a group, turns it on and the others off);
// its graphic (the check mark) shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    EventListeners<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    // Reports the change to onValueChanged (and to the group).
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* group);
    // Template field: the group, joined when the toggle is enabled.
    Ref<ToggleGroup> groupRef;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool m_isOn = true;
    Ref<ToggleGroup> m_joined;
};

}  // namespace kw
