#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace kindwater {

// A developer's preview: the M key fires the animator trigger and plays the effect, which
// follows Node for 0.3 s.
class AnimEffectTest : public kw::Component {
public:
    kw::Ref<kw::Animator> animator;
    std::string trigger;
    int32_t index = 0;
    kw::Ref<kw::GameObject> Effect;
    kw::Ref<kw::Transform> Node;

    void OnEnable() override;
    void OnDisable() override;
    // What the M key does.
    void Fire();

private:
    int m_keyHandler = 0;
};

}  // namespace kindwater
