#pragma once
#include "engine/core/Component.h"

namespace kindwater {

// Destroys its object once destroyLife seconds of game time have passed.
class SelfDestroy : public kw::Component {
public:
    float destroyLife = 1;

    void Update() override;
};

}  // namespace kindwater
