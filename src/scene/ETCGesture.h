#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Camera.h"

namespace kindwater {

// Springs the camera back to where it stood before its first frame, whatever moved it.
class ETCGesture : public kw::Component {
public:
    kw::Ref<kw::Camera> Cam;
    kw::Vec3 Fix;
    float Speed = 5;
    float GeSpeed = 0, PinchSpeed = 0;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace kindwater
