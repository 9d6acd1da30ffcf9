#pragma once
#include "engine/core/Math.h"

namespace kw {
class RectTransform;
}

namespace kindwater {

class UIUtils {
public:
    // The point of parent, in its local coordinates, that lies over worldPos as the main
    // camera sees it.
    static kw::Vec2 TransPointWorldToUI(kw::RectTransform* parent, kw::Vec3 worldPos);
};

}  // namespace kindwater
