#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Toggle.h"

namespace kindwater {

// Shows the unchecked mark while its toggle is off.
class UIToggleView : public kw::Component {
public:
    kw::Ref<kw::Toggle> m_toggle;
    kw::Ref<kw::GameObject> NoCheck;

    void Awake() override;
    void OnDestroy() override;

private:
    void Show(bool isOn);
    int m_listener = 0;
};

}  // namespace kindwater
