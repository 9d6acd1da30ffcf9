#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace kw {

class Toggle;

// Keeps at most one of its toggles on; unless allowSwitchOff, exactly one once any is.
class ToggleGroup : public UIBehaviour {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Without allowSwitchOff, turns the first toggle on when none is.
    void EnsureValidState();

    void Start() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace kw
