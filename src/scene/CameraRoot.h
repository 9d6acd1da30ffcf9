#pragma once
#include "engine/core/Component.h"

namespace kindwater {

// Places the camera root for the screen's shape each time it is enabled: narrower screens
// (width over height below 1.5) get the higher, farther place.
class CameraRoot : public kw::Component {
public:
    void OnEnable() override;
};

}  // namespace kindwater
