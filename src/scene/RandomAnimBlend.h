#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace kindwater {

// Picks one of blendCount blends for the animator's "Blend" parameter before the first frame.
class RandomAnimBlend : public kw::Component {
public:
    kw::Ref<kw::Animator> anim;
    int32_t blendCount = 1;

    void Start() override;
};

}  // namespace kindwater
