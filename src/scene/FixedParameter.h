#pragma once
#include "engine/core/Math.h"

namespace kindwater {

// Colours fixed across windows.
class FixedParameter {
public:
    static constexpr kw::Color normalColor{0.91015625f, 0.86328125f, 0.6875f, 1.f};  // (233, 221, 176) / 256

    // A price in the normal colour when the player has enough, in red otherwise.
    static kw::Color GetPriceColor(bool enough) { return enough ? normalColor : kw::Color{1, 0, 0, 1}; }
};

}  // namespace kindwater
