#pragma once

#include "engine/core/Component.h"

namespace kindwater {

// Put on a button, it opens the settings window: the gear of the main and start windows.
class SettingsButton : public kw::Component {
public:
    void Awake() override;

private:
    int m_listener = 0;
};

}  // namespace kindwater
