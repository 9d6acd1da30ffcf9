#pragma once
#include "engine/core/Component.h"

namespace kindwater {

// Hides its own object main seconds after each showing.
class DelayMute : public kw::Component {
public:
    float main = 0;   // seconds, set in the template
    float cache = 0;  // seconds left

    void OnEnable() override;
    void Update() override;
};

}  // namespace kindwater
