#pragma once
#include "engine/core/Component.h"

namespace kindwater {

// Hands its object to the root's shader-recovery hook when it is made.
class ShaderRecoverMark : public kw::Component {
public:
    void Awake() override;
};

}  // namespace kindwater
