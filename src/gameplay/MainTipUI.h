#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// The strip of tips along the top of the screen; tips are templates under "System/Tip/".
class MainTipUI : public UIBase {
public:
    static constexpr const char* TIP_PATH = "System/Tip/";

    kw::Ref<kw::Transform> Node;

    // Puts the tip named name under Node; nothing happens when there is no such tip.
    kw::GameObject* SetTip(const std::string& name);
};

}  // namespace kindwater
