#pragma once
#include "engine/core/Component.h"

namespace kw {

// The anti-addiction kit's own object: it survives scene loads and lets the kit look at the
// clock every frame.
class AntiAddictionWatch : public Component {
public:
    void Update() override;
};

}  // namespace kw
