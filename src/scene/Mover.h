#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace kindwater {

enum class moverType : int32_t { normal = 0, follow = 1 };

// Wanders forward while turning at a rate drawn when it is made, or sits on a target.
class Mover : public kw::Component {
public:
    moverType type = moverType::normal;
    float speed = 1;
    float turnMin = 0, turnMax = 0;
    float turn = 0;
    kw::Ref<kw::Transform> target;

    void Awake() override;
    void Update() override;
};

}  // namespace kindwater
