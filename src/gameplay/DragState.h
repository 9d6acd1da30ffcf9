#pragma once
#include <cstdint>

namespace kindwater {

// Where a bag slot is in its press, hold, drag and drop.
enum class DragState : int32_t {
    none = 0,  // resting in the bag
    num = 1,   // pressed; the taken count grows while held
    move = 2,  // being dragged
    drop = 3,  // over the release area; letting go releases
};

}  // namespace kindwater
