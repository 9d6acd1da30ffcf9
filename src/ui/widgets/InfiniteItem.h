#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace kindwater {

class InfiniteView;

// The row an item of an InfiniteView shows; -1 while it is parked.
class InfiniteItem : public kw::Component {
public:
    int32_t index = -1;
    kw::Ref<InfiniteView> warpContent;

    void OnDestroy() override { warpContent = {}; }
};

}  // namespace kindwater
