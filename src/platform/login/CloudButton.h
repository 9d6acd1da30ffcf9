#pragma once
#include "engine/core/Component.h"

namespace kindwater {

// Put on a button, it opens the cloud-save window: the cloud of the main window's header and
// the cloud row of the settings.
class CloudButton : public kw::Component {
public:
    void Awake() override;

private:
    int m_listener = 0;
};

}  // namespace kindwater
