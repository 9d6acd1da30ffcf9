#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace kindwater {

class BuffSlot;

// One live buff: its BuffCfg id, the whole seconds left and its slot on the main window.
class Buff {
public:
    std::string Id;
    int32_t Time = 0;
    kw::Ref<BuffSlot> Slot;
};

}  // namespace kindwater
