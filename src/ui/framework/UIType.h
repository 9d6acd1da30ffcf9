#pragma once
#include <cstdint>

namespace kindwater {

// How a window behaves towards what lies beneath it; set per template.
enum class UIType : int32_t {
    TypeNormal = 0,
    TypeFullScreen = 1,  // hides every window below it in its layer
    TypeModel = 2,       // dimmed background; a click on it closes the window
    TypeModelStay = 3,   // dimmed background that ignores clicks
    TypeGuide = 4,       // tutorial background, no fades
};

}  // namespace kindwater
