#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "src/res/IPoolable.h"

namespace kindwater {

// The floating merit gain or loss at one landing spot; goes back to its pool when its time is
// up. Merits that land on a live tip of the same sign join its total, which rises as they land.
class MeritTipSlot : public kw::Component, public IPoolable {
public:
    kw::Ref<kw::Text> Value;
    float Delay = 1.f;  // lifetime, seconds, counted again from each merit joined
    float delay = 0;
    int64_t Total = 0;

    void Update() override;
    void OnSpawn() override;
    void OnRecycle() override {}

    // Adds one item's merit to the total and shows the new total.
    void Add(int32_t merit);
    // Whether a merit of this sign may join the total: the tip is still up and of the same sign.
    bool Takes(int32_t merit) const;
};

}  // namespace kindwater
