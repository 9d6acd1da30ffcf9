#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "src/res/IPoolable.h"

namespace kindwater {

// The floating merit gain or loss of one released item; goes back to its pool when its time is up.
class MeritTipSlot : public kw::Component, public IPoolable {
public:
    kw::Ref<kw::Text> Value;
    float Delay = 1.f;  // lifetime, seconds
    float delay = 0;

    void Update() override;
    void OnSpawn() override;
    void OnRecycle() override {}
};

}  // namespace kindwater
